/*
 * Hands each pointer event to whichever stick is current at that moment, looked up afresh every
 * time, so no stick is remembered between press, drag and release.
 */
#include "game/player/joystick_screen.h"

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer_event_data.h"

namespace game {

void JoystickScreen::Update() {
  // Read from the button itself, not from the handlers below, so a press that begins outside this
  // area shows the stick too.
  if (engine::ui::CanvasGroup* view = stickView.Get())
    view->alpha = engine::Running().Get<engine::Input>().GetButton(0) ? 1.0f : 0.0f;
}

void JoystickScreen::OnPointerDown(engine::ui::PointerEventData& eventData) {
  // Only placed here: the first drag deflects it.
  if (engine::ui::Joystick* stick = engine::ui::Joystick::Current())
    stick->Place(eventData.position);
}

void JoystickScreen::OnDrag(engine::ui::PointerEventData& eventData) {
  if (engine::ui::Joystick* stick = engine::ui::Joystick::Current()) stick->OnDrag(eventData);
}

void JoystickScreen::OnPointerUp(engine::ui::PointerEventData& eventData) {
  if (engine::ui::Joystick* stick = engine::ui::Joystick::Current()) stick->OnPointerUp(eventData);
  // Not tied to the stick: the release hides the cursor even when none is current.
  if (cursor) cursor->SetEnabled(false);
}

}  // namespace game
