#pragma once
// --autoplay: a player that needs no hands. It aims the stick at the nearest living target and
// swipes, through the same pointer the mouse feeds, so every level plays as a person would
// play it: the first press lands on the start panel, the stick deflection is read back from the
// stick itself, and the next swipe waits for the cool-down.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class Autoplayer : public engine::Component {
 public:
  /// Where the finger goes down, as a fraction of the screen (bottom-left origin).
  glm::vec2 pressPoint{0.5f, 0.35f};
  /// First guess of the stick's reach in pixels; corrected from the stick's reading.
  float reachPixels = 120.0f;
  /// Aim this far beyond the target so the dash passes through it. [wu]
  float overshoot = 1.0f;

  void Update() override;

  /// Puts a surviving autoplayer in the running engine context's world (once).
  static void Install();

 private:
  enum class Phase { Idle, Pressed, Aiming, Released };
  /// The stick vector that sends the dash through the nearest target; false when none.
  bool ChooseAim(glm::vec2& aim) const;

  Phase phase_ = Phase::Idle;
  glm::vec2 pointer_{0.0f};
  glm::vec2 press_{0.0f};
  glm::vec2 aim_{0.0f};
  int heldFrames_ = 0;
  int settledFrames_ = 0;
  int releasedFrames_ = 0;
  bool sawBusy_ = false;
};

}  // namespace game
