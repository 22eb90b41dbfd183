#include "game/enemies/boss_behavior.h"
#include "game/enemies/enemy_behavior.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/game_types.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterEnemyTypes() {
  engine::TypeBuilder<EnemyBehavior>(
      "EnemyBehavior",
      "Base of the ordinary enemies (tag \"Enemy\", main collider and a WayPoint on the same "
      "object): marker, damage rule and the two deaths.")
      .Field("deathParticles", &EnemyBehavior::deathParticles,
             "Played when the enemy dies (blow or cut).")
      .Field(
          "enemyWaypointPrefab", &EnemyBehavior::enemyWaypointPrefab,
          "Marker template created under \"EnemyCanvas\": an Image whose first child has a Text.")
      .Field("lives", &EnemyBehavior::lives,
             "Extra blows survived; 0 dies on the first blow; below 0, blows do nothing.")
      .Field("armored", &EnemyBehavior::armored,
             "Blows only cost lives and never kill through the damage rule; a flying prop kills "
             "at once.")
      .Method("TakeDamage", &EnemyBehavior::TakeDamage)
      .Method("KillBoy", &EnemyBehavior::KillBoy)
      .Register();
  engine::TypeBuilder<SimpleEnemy>(
      "SimpleEnemy", "Stands still; a \"Sliceable\" object that hits it deals a blow.")
      .Base<EnemyBehavior>()
      .Register();
  engine::TypeBuilder<TriggerDeath>(
      "TriggerDeath",
      "Hazard: a contact with the hero's collider (tag \"Player\") loses "
      "the level.")
      .Register();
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
