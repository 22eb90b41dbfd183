#pragma once
// The plainest enemy: it stands still and only reacts to being struck.

#include "game/enemies/enemy_behavior.h"

namespace game {

/// Stands still and only reacts to being struck.
class SimpleEnemy : public EnemyBehavior {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
