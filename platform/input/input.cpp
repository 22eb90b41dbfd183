#include "platform/input/input.h"

#include <cassert>

namespace engine {

Input::Input() = default;
Input::~Input() = default;

void Input::PointerDown(glm::vec2 p) {
  position_ = p;
  pendingDown_ = true;
  physicallyDown_ = true;
}
void Input::PointerMove(glm::vec2 p) { position_ = p; }
void Input::PointerUp(glm::vec2 p) {
  position_ = p;
  if (physicallyDown_ || pendingDown_) pendingUp_ = true;
  physicallyDown_ = false;
}

void Input::BeginFrame() {
  // A press and a release between two frames give one frame with both flags.
  down_ = pendingDown_;
  up_ = pendingUp_;
  held_ = physicallyDown_ || (down_ && !up_);
  if (up_) held_ = false;
  pendingDown_ = pendingUp_ = false;
}

}  // namespace engine
