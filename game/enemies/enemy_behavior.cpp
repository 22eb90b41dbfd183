#include "game/enemies/enemy_behavior.h"

#include <string>

#include "game/enemies/ragdoll_controller.h"
#include "game/flow/result_master.h"
#include "game/rules/animator_parameters.h"
#include "game/rules/tags.h"
#include "game/ui/enemy_marker.h"
#include "game/ui/way_point.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace game {
namespace {

void LeaveLivingList(const EnemyBehavior* enemy) {
  if (ResultMaster* result = ResultMaster::Instance()) result->RemoveEnemy(enemy);
}

}  // namespace

void EnemyBehavior::Awake() {
  enemyCanvas = FindEnemyCanvas(GetWorld());

  engine::Object& self = GetObject();
  _animator = self.GetComponent<engine::anim::Animator>();
  _navMeshAgent = self.GetComponent<engine::NavAgent>();
  _ragdollController = self.GetComponent<RagdollController>();

  // A level without the marker canvas or a marker template plays on without a marker.
  enemyWaypoint = CreateEnemyMarker(self, enemyWaypointPrefab.Get(), enemyCanvas.Get());
}

void EnemyBehavior::HideMarker() {
  if (WayPoint* wayPoint = _wayPointManager()) wayPoint->Hide();
}

void EnemyBehavior::LateUpdate() {
  if (controlable && GetTransform().Position().y < fallLimit) FellOut();
}

void EnemyBehavior::FellOut() {
  if (fellOut_ || !controlable) return;
  fellOut_ = true;
  engine::StartRoutine(*this, KillDatBoy());
}

bool EnemyBehavior::Limp() const { return _ragdollController && _ragdollController->IsLimp(); }

WayPoint* EnemyBehavior::_wayPointManager() const { return GetObject().GetComponent<WayPoint>(); }

void EnemyBehavior::TakeDamage() {
  if (lives > 0 || armored) {
    --lives;
    if (_animator) _animator->SetTrigger(params::kTakeDamage);
  }
  if (lives == 0 && !armored) engine::StartRoutine(*this, KillDatBoy());
}

void EnemyBehavior::StruckBySliceable(const engine::Collision& collision) {
  // What the prop gives the enemy in a blow that does not bounce: the pair's reduced mass times
  // their closing speed, where they touched.
  const float prop = collision.rigidbody ? collision.rigidbody->mass : 0.0f;
  const auto* own = GetObject().GetComponent<engine::Rigidbody>();
  const float self = own ? own->mass : prop;
  const float reduced = prop + self > 0.0f ? prop * self / (prop + self) : 0.0f;
  blowImpulse_ = reduced * collision.relativeVelocity;
  blowPoint_ = collision.contacts.empty() ? GetTransform().Position() : collision.point;
  // Heard only when the blow counts.
  if (lives >= 0 || armored) engine::audio::Audio().PlayAt(hitSound, GetTransform().Position());
  if (lives == 0 || armored) {
    engine::StartRoutine(*this, KillDatBoy());
  } else if (lives > 0) {
    TakeDamage();
  }
  // lives < 0 and not armored: the blow does nothing. A death it started has taken its push;
  // one that comes later (the pit) must not.
  blowImpulse_ = glm::vec3(0.0f);
}

engine::Routine EnemyBehavior::KillDatBoy() {
  if (deathParticles) deathParticles->Play();
  if (_ragdollController) _ragdollController->ActivateRagdoll(false, {blowImpulse_, blowPoint_});
  co_await engine::WaitSeconds{0.25f};

  HideMarker();
  if (_animator) _animator->SetEnabled(false);
  LeaveLivingList(this);
  // Without a ragdoll there is nothing to watch fall: the object goes at the end of this frame,
  // and this routine ends with it before the wait below is over.
  if (!_ragdollController) GetWorld().Destroy(&GetObject());
  controlable = false;
  GetObject().tag = tags::kUntagged;
  co_await engine::WaitSeconds{2.0f};

  engine::LogDebug("Killed: " + GetObject().name);
  GetWorld().Destroy(&GetObject());
}

void EnemyBehavior::KillBoy() {
  controlable = false;
  // Later cuts treat the remains as an ordinary object.
  GetObject().tag = tags::kUntagged;
  LeaveLivingList(this);
  HideMarker();
  if (_animator) _animator->SetEnabled(false);
  // Its halves are its body now. Left in physics, the unseen remains would block the halves and
  // be shoved by the dashing hero into the enemies still standing.
  for (engine::Collider* collider : GetObject().GetComponents<engine::Collider>())
    collider->SetEnabled(false);
  if (auto* body = GetObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}

}  // namespace game
