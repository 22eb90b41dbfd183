#pragma once
// Timed removal of an object after its first frame, on the game clock.

#include "platform/core/component.h"

namespace game {

/// Switching the object off does not cancel the removal; destroying it first does.
class DelayedDestroy : public engine::Component {
 public:
  float timer = 1.0f;  // lifetime after the first frame [>= 0] [s, game time]

  void Start() override;
  void Destroyer();
};

}  // namespace game
