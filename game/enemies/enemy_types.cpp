/*
 * Describes the enemy components to the engine's reflection: each builder chain gives a type's
 * name and help text, adds fields, methods or driven animator parameters where it has them, and
 * ends in Register. The shared base comes ahead of the three kinds that name it as Base, so its
 * fields are listed once. State the components set for themselves, such as controlable, has no
 * entry.
 */
#include "game/enemies/boss_behavior.h"
#include "game/enemies/bullet_behavior.h"
#include "game/enemies/bullet_trail.h"
#include "game/enemies/enemy_behavior.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/enemies/ranged_enemy.h"
#include "game/enemies/simple_enemy.h"
#include "game/enemies/trigger_death.h"
#include "game/game_types.h"
#include "game/rules/animator_parameters.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterEnemyTypes() {
  // The protected constructor lets outside code create only a derived kind. Of the two deaths only
  // the immediate KillBoy is registered as a method; the timed KillDatBoy is not.
  engine::TypeBuilder<EnemyBehavior>(
      "EnemyBehavior",
      "Base of the ordinary enemies (tag \"Enemy\", main collider and a WayPoint on the same "
      "object): marker, damage rule and the two deaths.")
      .Field("deathParticles", &EnemyBehavior::deathParticles,
             "Played when the enemy dies (blow or cut).")
      .Field(
          "enemyWaypointPrefab", &EnemyBehavior::enemyWaypointPrefab,
          "Marker template created under \"EnemyCanvas\": an Image with a child that has a Text.")
      .Field("lives", &EnemyBehavior::lives,
             "Extra blows survived; 0 dies on the first blow; below 0, blows do nothing.")
      .Field("armored", &EnemyBehavior::armored,
             "Blows only cost lives and never kill through the damage rule; a flying prop kills "
             "at once.")
      .Field("fallLimit", &EnemyBehavior::fallLimit,
             "Height below which the enemy has left the level and dies as by a blow. [wu]")
      .Field("hitSound", &EnemyBehavior::hitSound, "Played when a flying prop strikes it.")
      .Method("TakeDamage", &EnemyBehavior::TakeDamage)
      .Method("KillBoy", &EnemyBehavior::KillBoy)
      .Drives({params::kTakeDamage})
      .Register();
  engine::TypeBuilder<SimpleEnemy>(
      "SimpleEnemy", "Stands still; a \"Sliceable\" object that hits it deals a blow.")
      .Base<EnemyBehavior>()
      .Register();
  // With the default radius of 8, the enemy stops and winds up closer than about 2.67 wu, and its
  // strike ray is 2 wu long. The agent must leave the position alone because the chase writes it:
  // the hero's x with the agent's next y and z. Missing ground starts the death only while the
  // weapon is kinematic, and the same step makes it dynamic, so it starts once.
  engine::TypeBuilder<MeleeEnemy>(
      "MeleeEnemy",
      "Chases the hero along the navigation mesh in the hero's plane and strikes in close range; "
      "needs a NavAgent (updatePosition off) and a held weapon with a Rigidbody.")
      .Base<EnemyBehavior>()
      .Field("radius", &MeleeEnemy::radius,
             "Detection radius; close range is a third of it, the strike reaches a quarter. [wu]")
      .Field("playerLayer", &MeleeEnemy::playerLayer, "Layers that count as the hero.")
      .Field("groundLayer", &MeleeEnemy::groundLayer,
             "Layers that count as ground: none within 2 wu below the feet kills the enemy.")
      .Field("weaponRb", &MeleeEnemy::weaponRb,
             "The held weapon's body: kinematic while held, dropped at death.")
      .Field("strikeSound", &MeleeEnemy::strikeSound, "Played when its blow reaches the hero.")
      .Drives({params::kRun, params::kAttack})
      .Register();
  // Both muzzle and bulletPrefab must be set, or Fire returns without bullet or sound.
  engine::TypeBuilder<RangedEnemy>(
      "RangedEnemy",
      "Stands and shoots a bullet at the hero every 2 s while the hero is inside its radius.")
      .Base<EnemyBehavior>()
      .Field("radius", &RangedEnemy::radius, "Detection radius. [wu]")
      .Field("playerLayer", &RangedEnemy::playerLayer, "Layers that count as the hero.")
      .Field("muzzle", &RangedEnemy::muzzle, "Where bullets are created.")
      .Field("weaponRb", &RangedEnemy::weaponRb,
             "The held gun's body: kinematic while held, dropped at death.")
      .Field("bulletPrefab", &RangedEnemy::bulletPrefab, "The bullet template.")
      .Field("shotSound", &RangedEnemy::shotSound, "Played as each bullet is fired.")
      .Drives({params::kShoot})
      .Register();
  // RangedEnemy overwrites both target fields right after creating the bullet, so values set on
  // the template do not last.
  engine::TypeBuilder<BulletBehavior>(
      "BulletBehavior",
      "On a bullet's root; its child has the collider and mesh, tag \"Bullet\", on a layer the "
      "hero's cut covers.")
      .Field("bulletSpeed", &BulletBehavior::bulletSpeed, "Speed on game time. [wu/s]")
      .Field("playerLayerMask", &BulletBehavior::playerLayerMask,
             "Layers that count as the hero for the 0.5 wu hit ray.")
      .Field("targetPosition", &BulletBehavior::targetPosition,
             "Set by the shooter: where the hero stood when it fired.")
      .Field("targetForward", &BulletBehavior::targetForward,
             "Set by the shooter: its facing when it fired; the hit ray's direction.")
      .Method("ConfigureSlicedBullet", &BulletBehavior::ConfigureSlicedBullet)
      .Register();
  // With length 1.2 and the bullet 3 wu from the old tail, the tail is pulled to 1.2 wu behind; a
  // gap under 1.2 leaves it in place.
  engine::TypeBuilder<BulletTrail>("BulletTrail",
                                   "Draws the short streak behind a bullet along the path flown.")
      .Field("line", &BulletTrail::line, "A two-point line renderer in world space.")
      .Field("length", &BulletTrail::length, "Longest streak. [wu]")
      .Register();
  // An enemy that touches the hazard dies too, through FellOut, which starts that death once.
  engine::TypeBuilder<TriggerDeath>(
      "TriggerDeath",
      "Hazard: a contact with the hero's collider (tag \"Player\") loses "
      "the level.")
      .Register();
  // The force field counts only when ActivateRagdoll gets addForce true; the timed enemy death
  // passes false. The impulse goes whole to each collected body, so 10 adds 5 wu/s to a 2 kg bone
  // but 2 wu/s to a 5 kg one.
  engine::TypeBuilder<RagdollController>(
      "RagdollController",
      "On a character's root: keeps the bone colliders off and bone bodies kinematic while "
      "animated; on death hands them to physics.")
      .Field("playerRb", &RagdollController::playerRb, "The main body, simulated while alive.")
      .Field("capsuleCollider", &RagdollController::capsuleCollider,
             "The main collider while alive.")
      .Field("force", &RagdollController::force,
             "Backward push of every bone body when activated with a push. [kg wu/s]")
      .Register();
  RegisterBossType();
}

}  // namespace game
