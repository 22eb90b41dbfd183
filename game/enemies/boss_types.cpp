/*
 * Registers BossBehavior with the engine under its name, tying property names and their
 * descriptions to members, and listing its callable method and the Animator parameters it drives.
 */
#include "game/enemies/boss_behavior.h"
#include "game/rules/animator_parameters.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterBossType() {
  // The texts repeat numbers fixed in the class, so change both together: kCloseRangeFactor,
  // kReachDivisor and kDamagePerCut. With radius 10, close range is 2.5 and the reach about 3.33;
  // with health 30, three cuts of 10 bring it to 0 and the fourth starts the death. bossWaypoint
  // and _navMeshAgent are not listed; Awake fills them.
  engine::TypeBuilder<BossBehavior>(
      "BossBehavior",
      "The boss of a boss level (tag \"Boss\", main collider, WayPoint, Animator with \"Walk\" "
      "and \"Attack\", NavAgent, optional RagdollController on the same object). Active from "
      "level load; 10 hit points per cut; at death its first child hides and bossParts fly "
      "apart in slow motion.")
      .Field("deathParticles", &BossBehavior::deathParticles,
             "Played on every cut of the boss and when its death starts.")
      .Field("radius", &BossBehavior::radius,
             "Detection radius; close range is a quarter of it and the strike reaches a "
             "third. [> 0] [wu]")
      .Field("playerLayer", &BossBehavior::playerLayer,
             "Layers that count as the hero, for detection and for the strike.")
      .Field(
          "enemyWaypointPrefab", &BossBehavior::enemyWaypointPrefab,
          "Marker template created under \"EnemyCanvas\": an Image with a child that has a Text.")
      .Field("bossParts", &BossBehavior::bossParts,
             "Hidden parts with a Rigidbody, revealed and blown apart at death; the hidden "
             "halves of every cut on the level join them.")
      .Field("health", &BossBehavior::health,
             "Hit points; each cut takes 10, and the cut after they are gone kills.")
      .Field("roarSound", &BossBehavior::roarSound, "Played as it winds up an attack.")
      .Field("deathSound", &BossBehavior::deathSound, "Played as its death starts.")
      .Method("KillBoy", &BossBehavior::KillBoy)
      .Drives({params::kWalk, params::kAttack})
      .Register();
}

}  // namespace game
