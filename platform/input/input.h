#pragma once
// Pointer state for this frame: button 0 (mouse main button or first touch) down, held and up,
// and the pointer position in screen pixels with the origin at the bottom left, y up.
// Backends (SDL, input scripts) feed events; the frame loop latches them at the frame start.

#include <glm/glm.hpp>

namespace engine {

class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// Went down this frame (a frame with a press also counts as held).
  bool GetButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetButton(int button = 0) const { return button == 0 && (held_ || down_); }
  bool GetButtonUp(int button = 0) const { return button == 0 && up_; }
  glm::vec2 PointerPosition() const { return position_; }

  // Feeding, between two frames.
  void PointerDown(glm::vec2 position);
  void PointerMove(glm::vec2 position);
  void PointerUp(glm::vec2 position);
  /// Starts a frame: this frame's down/up flags come from the events fed since the last one.
  void BeginFrame();

 private:
  glm::vec2 position_{0.0f};
  bool down_ = false, held_ = false, up_ = false;
  bool pendingDown_ = false, pendingUp_ = false, physicallyDown_ = false;
};

}  // namespace engine
