#include "game/enemies/enemy_behavior.h"

#include <string>

#include "game/enemies/ragdoll_controller.h"
#include "game/flow/result_master.h"
#include "game/ui/way_point.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/ui/text.h"

namespace game {
namespace {

void LeaveLivingList(const EnemyBehavior* enemy) {
  if (ResultMaster* result = ResultMaster::Instance()) result->RemoveEnemy(enemy);
}

}  // namespace

void EnemyBehavior::Awake() {
  engine::World& world = GetWorld();
  if (engine::Object* canvasObject = world.FindObject("EnemyCanvas"))
    enemyCanvas = canvasObject->GetComponent<engine::ui::Canvas>();

  engine::Object& self = GetObject();
  _animator = self.GetComponent<engine::anim::Animator>();
  _navMeshAgent = self.GetComponent<engine::NavAgent>();
  _ragdollController = self.GetComponent<RagdollController>();

  // A level without the marker canvas or a marker template plays on without a marker.
  engine::Object* markerTemplate = enemyWaypointPrefab.Get();
  engine::ui::Canvas* canvas = enemyCanvas.Get();
  if (!markerTemplate || !canvas) return;
  const engine::Transform& at = GetTransform();
  engine::Object& marker =
      world.Instantiate(*markerTemplate, at.Position(), at.Rotation(), &canvas->GetTransform());
  enemyWaypoint = marker.GetComponent<engine::ui::Image>();

  if (WayPoint* wayPoint = _wayPointManager()) {
    wayPoint->img = enemyWaypoint;
    engine::Transform* label = marker.GetTransform().Child(0);
    wayPoint->meter = label ? label->GetObject().GetComponent<engine::ui::Text>() : nullptr;
  }
}

WayPoint* EnemyBehavior::_wayPointManager() const { return GetObject().GetComponent<WayPoint>(); }

void EnemyBehavior::TakeDamage() {
  if (lives > 0 || armored) {
    --lives;
    if (_animator) _animator->SetTrigger("TakeDamage");
  }
  if (lives == 0 && !armored) engine::StartRoutine(*this, KillDatBoy());
}

void EnemyBehavior::StruckBySliceable() {
  if (lives == 0 || armored) {
    engine::StartRoutine(*this, KillDatBoy());
  } else if (lives > 0) {
    TakeDamage();
  }
  // lives < 0 and not armored: the blow does nothing.
}

engine::Routine EnemyBehavior::KillDatBoy() {
  if (deathParticles) deathParticles->Play();
  if (_ragdollController) _ragdollController->ActivateRagdoll(false);
  co_await engine::WaitSeconds{0.25f};

  if (WayPoint* wayPoint = _wayPointManager())
    if (wayPoint->img) wayPoint->img->SetEnabled(false);
  if (_animator) _animator->SetEnabled(false);
  LeaveLivingList(this);
  // Without a ragdoll there is nothing to watch fall: the object goes at the end of this frame,
  // and this routine ends with it before the wait below is over.
  if (!_ragdollController) GetWorld().Destroy(&GetObject());
  controlable = false;
  GetObject().tag = "Untagged";
  co_await engine::WaitSeconds{2.0f};

  engine::LogDebug("Killed: " + GetObject().name);
  GetWorld().Destroy(&GetObject());
}

void EnemyBehavior::KillBoy() {
  controlable = false;
  // Later cuts treat the remains as an ordinary object.
  GetObject().tag = "Untagged";
  LeaveLivingList(this);
  if (WayPoint* wayPoint = _wayPointManager())
    if (wayPoint->img) wayPoint->img->SetEnabled(false);
  if (_animator) _animator->SetEnabled(false);
}

void SimpleEnemy::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.GetObject().tag != "Sliceable") return;
  StruckBySliceable();
}

void TriggerDeath::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || collision.collider->GetObject().tag != "Player") return;
  if (ResultMaster* result = ResultMaster::Instance()) result->Lost();
}

}  // namespace game
