#pragma once
// The base of the ordinary enemies: finds its animator, agent and ragdoll, creates its
// off-screen marker, applies the damage rule, and dies either at once when cut (KillBoy) or by
// the timed death routine after a blow (KillDatBoy). A dead enemy leaves the result manager's
// list of living enemies.

#include "platform/anim/animator.h"
#include "platform/audio/sound.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collision.h"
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

class EnemyBehavior : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> deathParticles;
  engine::Ref<engine::Object> enemyWaypointPrefab;  // marker template: an image, label on child 0
  int lives = 0;
  bool armored = false;
  bool controlable = true;
  /// Below this height the enemy has left the level and dies as by a blow. [wu]
  float fallLimit = -20.0f;
  engine::audio::Sound hitSound;  // a blow from a flying prop

  void Awake() override;  // the creation step
  void LateUpdate() override;
  void TakeDamage();
  engine::Routine KillDatBoy();
  void KillBoy();
  /// Out of the level (a death zone or below `fallLimit`): dies as by a blow, once.
  void FellOut();

 protected:
  EnemyBehavior() = default;
  WayPoint* _wayPointManager() const;
  /// The contact rule after the kind's own gates; a blow that kills pushes the ragdoll.
  void StruckBySliceable(const engine::Collision& collision);
  /// Hides the whole marker, its distance label included.
  void HideMarker();
  /// Its ragdoll has gone limp: the dying enemy's own behaviour may still run for a moment,
  /// but moving or turning its root would drag the loose bones along.
  bool Limp() const;

  engine::Ref<engine::ui::Canvas> enemyCanvas;
  engine::Ref<engine::ui::Image> enemyWaypoint;
  engine::Ref<engine::anim::Animator> _animator;
  engine::Ref<engine::NavAgent> _navMeshAgent;
  engine::Ref<RagdollController> _ragdollController;

 private:
  bool fellOut_ = false;
  // The latest blow from a flying prop: it pushes the ragdoll the way it struck.
  glm::vec3 blowImpulse_{0.0f};
  glm::vec3 blowPoint_{0.0f};
};

}  // namespace game
