#pragma once
// The single large enemy of a boss level. It chases and strikes like the melee enemy, with its
// own distances and timings, but it has hit points: every cut takes 10, and once they are gone
// the next cut kills it. The death is staged in slow motion: the body goes limp, its first child
// (the visible model) hides, and the parts in `bossParts` (designer-set armour and the hidden
// halves of every cut on the level) are revealed and blown apart. Half a second of game time
// later the boss is dead, which is the win of a boss level.
//
// Not an EnemyBehavior: it is active from level load, off the list of living enemies, and has
// no contact rule, weapon or ground probe. Found through BossBehavior::Instance() by search.

#include <vector>

#include "game/flow/singleton.h"
#include "platform/anim/animator.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/render/particle_system.h"
#include "platform/time/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class RagdollController;
class WayPoint;

class BossBehavior : public Singleton<BossBehavior> {
 public:
  static constexpr int kDamagePerCut = 10;
  /// Close range is radius x 0.25; the strike reaches radius / 3.
  static constexpr float kCloseRangeFactor = 0.25f;
  static constexpr float kReachDivisor = 3.0f;
  /// The boss chases only while the hero's height differs by less than this. [wu]
  static constexpr float kChaseHeight = 1.25f;
  static constexpr float kTurnSeconds = 0.1f;       // game time
  static constexpr float kWaitBeforeAttack = 2.0f;  // game time
  static constexpr float kStrikeDelay = 1.5f;       // real time
  static constexpr float kDeathTimeScale = 0.2f;
  static constexpr float kDeathSlowMotion = 0.5f;   // game time
  static constexpr float kExplosionForce = 100.0f;  // over one physics step
  static constexpr float kExplosionRadius = 20.0f;  // [wu]
  /// The push of a lethal cut that misses the body, along the hero's facing. [wu/s per kg]
  static constexpr float kKillingBlowSpeed = 2.5f;

  /// A strike that `Attack` scheduled and that has not been cast yet.
  struct PendingStrike {
    glm::vec3 normalPosition{0.0f};  // the boss's position at the trigger, raised 1 on y
    double dueRealTime = 0.0;
  };

  /// Played by the slicer on every cut of the boss and again when the death starts.
  engine::Ref<engine::ParticleSystem> deathParticles;
  /// Detection radius. [> 0] [wu]
  float radius = 10.0f;
  /// Layers that count as the hero, for detection and for the strike.
  engine::LayerMask playerLayer;
  /// Marker template created under "EnemyCanvas": an Image with a child that has a Text.
  engine::Ref<engine::Object> enemyWaypointPrefab;
  /// Revealed, made dynamic and blown apart at death; each carries a Rigidbody. Hidden halves
  /// of every cut on a boss level are appended here.
  std::vector<engine::Ref<engine::Object>> bossParts;
  bool controlable = true;
  /// Hit points; may go below zero.
  int health = 30;
  engine::audio::Sound roarSound;   // as it winds up an attack
  engine::audio::Sound deathSound;  // as its death starts
  engine::Ref<engine::ui::Image> bossWaypoint;
  engine::Ref<engine::NavAgent> _navMeshAgent;

  void Awake() override;  // its own creation step: found by search only
  void Update() override;

  void TakeDamage(int value);
  /// The slicer says whether the cut it is about to deal split the boss's body: a lethal cut
  /// that did hides the figure for its halves; one that missed the body leaves the figure to
  /// fall limp, pushed the way the hero struck.
  void SetBodyCutThrough(bool cut) { bodyCutThrough_ = cut; }
  engine::Routine KillDatBoy();
  void KillBoy();

  /// Its death has begun: the slow motion of its fall runs until it is dead (not controllable).
  bool Dying() const { return dying_; }
  /// The close-combat routine is running (facing, waiting or about to attack).
  bool InCloseCombat() const { return enterCombat; }
  /// Game time at which the running close-combat routine attacks (if health allows).
  double AttackGameTime() const { return attackAt_; }
  /// Strikes scheduled and not yet cast, oldest first.
  const std::vector<PendingStrike>& PendingStrikes() const { return pending_; }
  float CloseRange() const { return radius * kCloseRangeFactor; }
  float Reach() const { return radius / kReachDivisor; }

 protected:
  engine::Ref<RagdollController> _ragdollController;

 private:
  engine::Routine EnterRangedCombat();
  void Attack();
  void Strike(glm::vec3 normalPosition);
  WayPoint* _wayPointManager() const;

  std::vector<engine::Collider*> players;
  engine::Ref<engine::ui::Canvas> enemyCanvas;
  bool enterCombat = false;
  bool bodyCutThrough_ = true;
  bool dying_ = false;
  engine::Ref<engine::anim::Animator> _animator;
  std::optional<engine::physics::RaycastHit> hit;  // of the latest strike
  double attackAt_ = 0.0;
  std::vector<PendingStrike> pending_;
};

/// Adds BossBehavior to the type registry (called with the other enemy types).
void RegisterBossType();

}  // namespace game
