#pragma once
// A trigger volume that plays a panel's animation when the hero walks into it.

#include "game/ui/panel_animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

/// Plays a panel's animation each time the hero (tag "Player") enters this trigger volume.
class TriggerUI : public engine::Component {
 public:
  engine::Ref<PanelAnimator> _panelAnimator;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
