#include "game/player/joystick_screen.h"

#include "platform/core/object.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer_event_data.h"

namespace game {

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
  if (cursor) cursor->SetEnabled(false);
}

}  // namespace game
