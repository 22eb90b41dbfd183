#pragma once
// The enemy that stands and shoots: while the hero is inside its detection sphere it turns,
// waits, plays its shot and a moment later (real time) fires a bullet from its muzzle at the
// point where the hero stands. It drops its weapon when it dies.

#include <vector>

#include "game/enemies/enemy_behavior.h"
#include "platform/audio/sound.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/physics_world.h"

namespace game {

class BulletBehavior;

class RangedEnemy : public EnemyBehavior {
 public:
  float radius = 12.0f;
  engine::LayerMask playerLayer;
  engine::Ref<engine::Object> muzzle;
  engine::Ref<engine::Rigidbody> weaponRb;
  engine::Ref<BulletBehavior> bulletPrefab;  // template
  engine::audio::Sound shotSound;            // each bullet fired

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  bool InCombat() const { return enterCombat; }

 private:
  engine::Routine EnterRangedCombat();
  void Shoot();
  void Fire();

  std::vector<engine::Ref<engine::Collider>> players;
  bool enterCombat = false;
};

}  // namespace game
