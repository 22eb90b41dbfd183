/*
 * Tells whether a screen point belongs to a clickable control, by casting into the interface and
 * searching upward from the front hit.
 */
#include "game/ui/interface_press.h"

#include <vector>

#include "platform/core/engine_context.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_click_handler.h"

namespace game {

bool OnInterfaceControl(glm::vec2 screenPoint) {
  const std::vector<engine::ui::RaycastResult> hits =
      engine::Running().Get<engine::ui::EventSystem>().RaycastAll(screenPoint);
  // Only the front hit counts, so an element that takes no clicks hides a button behind it.
  if (hits.empty() || !hits.front().object) return false;
  return engine::ui::FindHandlerTarget<engine::ui::IPointerClickHandler>(hits.front().object) !=
         nullptr;
}

}  // namespace game
