#pragma once
// The enemy that runs at the hero and strikes: it chases along the level's navigation mesh in
// the hero's plane, stops in close range, turns, waits and swings; the swing is a short ray
// cast a moment later on the real clock. It drops its weapon when it dies and dies by itself
// when the ground under its feet is gone while it still holds the weapon.

#include <vector>

#include "game/enemies/enemy_behavior.h"
#include "platform/audio/sound.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/physics_world.h"

namespace game {

class MeleeEnemy : public EnemyBehavior {
 public:
  float radius = 8.0f;  // detection; close range is a third, the strike reaches a quarter
  engine::LayerMask playerLayer;
  engine::LayerMask groundLayer;
  engine::Ref<engine::Rigidbody> weaponRb;
  engine::audio::Sound strikeSound;  // its blow reaching the hero

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  bool InCombat() const { return enterCombat; }

 private:
  struct StrikeRecord {
    glm::vec3 normalPosition{0.0f};
    engine::physics::RaycastHit hit;
  };

  engine::Routine EnterRangedCombat();
  void Attack();
  void Strike(StrikeRecord& record);

  std::vector<engine::Ref<engine::Collider>> players;
  bool enterCombat = false;
};

/// Drops a held weapon: simulated, detached with its world pose, colliders on.
void DropWeapon(engine::Rigidbody* weapon);

}  // namespace game
