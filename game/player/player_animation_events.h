#pragma once
// The chain hero's animation events, sent by its clips to the chain-of-cuts controller.

#include "game/player/alternate_controller.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

/// The chain hero's animation events: the "Cut" clip's pause freezes the pose, its strike
/// makes the cut live.
class PlayerAnimationEvents : public engine::Component {
 public:
  engine::Ref<game::AlternateController> AlternateController;

  void PauseCut();
  void DelayedCut();
};

}  // namespace game
