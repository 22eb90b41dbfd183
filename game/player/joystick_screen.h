#pragma once
// The touch area that places and feeds the floating stick: a press puts the stick under the
// finger, drags deflect it, and the release zeroes it and hides the cursor. The stick shows
// only while a finger is down: idle, its ring would sit over the ground under the hero.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_up_handler.h"

namespace game {

class JoystickScreen : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IPointerUpHandler {
 public:
  engine::Ref<engine::ui::Image> cursor;
  engine::Ref<engine::ui::CanvasGroup> stickView;  // the stick's pictures

  void Update() override;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
};

}  // namespace game
