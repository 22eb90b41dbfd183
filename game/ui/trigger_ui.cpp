/*
 * Plays a panel's animation when the hero enters, at once, whatever delay the panel has set for
 * switch-on.
 */
#include "game/ui/trigger_ui.h"

#include "game/rules/tags.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace game {

void TriggerUI::OnTriggerEnter(engine::Collider& other) {
  if (other.GetObject().tag != tags::kPlayer) return;
  if (PanelAnimator* panel = _panelAnimator.Get()) panel->Animation();
}

}  // namespace game
