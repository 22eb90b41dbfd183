#pragma once
// A hazard volume, such as the pit below a level.

#include "platform/core/component.h"

namespace game {

/// A hazard: loses the level when the hero touches it; an enemy that lands on it dies.
class TriggerDeath : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
