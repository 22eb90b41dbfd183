#pragma once
// The floating on-screen stick. Its object is the stick's root: placing the stick moves that
// object's pivot to a screen point. The background gives the centre and the reach; the handle
// follows the finger within handleRange of the background's half size.
//
// Input vector: the finger's offset from the background's centre, divided by half the
// background's width (x) and height (y); a vector longer than 1 is normalised to length 1, one
// shorter than deadZone is zero. Release zeroes it and centres the handle.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_up_handler.h"

namespace engine::ui {

class RectTransform;

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  // Designer fields.
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  /// How far the handle travels, in background half sizes. [>= 0]
  float handleRange = 1.0f;
  /// Vectors shorter than this read as zero. [0..1]
  float deadZone = 0.0f;

  /// The running context's stick: the latest one switched on that is still active and
  /// enabled, or the first active one in its world.
  static Joystick* Current();

  /// Moves the stick's root so its pivot sits at `screenPoint` (pixels).
  void Place(glm::vec2 screenPoint);
  glm::vec2 InputVector() const { return input_; }
  /// The aim: x horizontal, y 0, z vertical.
  glm::vec3 Direction() const { return {input_.x, 0.0f, input_.y}; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }

  /// Places the stick under the finger, then drags.
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 input_{0.0f};
};

}  // namespace engine::ui
