/*
 * Passes contacts with sliceable props to the shared blow rule, with no test of speed or
 * controlable.
 */
#include "game/enemies/simple_enemy.h"

#include "game/rules/tags.h"
#include "platform/core/object.h"
#include "platform/physics/collision.h"

namespace game {

void SimpleEnemy::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.GetObject().tag != tags::kSliceable) return;
  StruckBySliceable(collision);
}

}  // namespace game
