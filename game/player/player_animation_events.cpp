/*
 * Relays clip events by writing straight to the linked controller and its animator; without a
 * controller they change no state.
 */
#include "game/player/player_animation_events.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace game {

void PlayerAnimationEvents::PauseCut() {
  engine::LogDebug("Pause Cut");
  // Zero speed holds the pose until other code raises it.
  if (game::AlternateController* chain = AlternateController.Get())
    if (engine::anim::Animator* animator = chain->anim.Get()) animator->SetSpeed(0.0f);
}

void PlayerAnimationEvents::DelayedCut() {
  if (game::AlternateController* chain = AlternateController.Get()) chain->canCut = true;
}

}  // namespace game
