/*
 * Toggles a menu panel and keeps the shop closed behind it.
 */
#include "game/ui/master_panel.h"

#include "platform/core/object.h"

namespace game {

void MasterPanel::EnablePanel(engine::Object& activePanel) {
  if (activePanel.ActiveInHierarchy()) {
    activePanel.SetActive(false);
    return;
  }
  // Must precede the opening: if the shop itself is passed in, the reverse order would close it
  // again.
  if (engine::Object* shopPanel = shop.Get()) shopPanel->SetActive(false);
  if (!activePanel.ActiveInHierarchy()) activePanel.SetActive(true);
}

}  // namespace game
