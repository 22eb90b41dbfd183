#include "game/enemies/trigger_death.h"

#include "game/enemies/enemy_behavior.h"
#include "game/flow/result_master.h"
#include "game/rules/tags.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace game {

void TriggerDeath::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider) return;
  engine::Object& other = collision.collider->GetObject();
  if (other.tag == tags::kPlayer) {
    if (ResultMaster* result = ResultMaster::Instance()) result->Lost();
    return;
  }
  // An enemy knocked into the pit must not keep the level from being won. Its bones may touch
  // first, so the enemy is looked up above the collider.
  if (EnemyBehavior* enemy = other.GetComponentInParent<EnemyBehavior>()) enemy->FellOut();
}

}  // namespace game
