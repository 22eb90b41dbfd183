#include "game/enemies/boss_behavior.h"

#include <algorithm>
#include <cmath>

#include "game/enemies/ragdoll_controller.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rules/animator_parameters.h"
#include "game/rules/tags.h"
#include "game/ui/enemy_marker.h"
#include "game/ui/way_point.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"

namespace game {
namespace {

constexpr float kBlowHeight = 2.0f;  // where a blow meets the boss: its chest [wu]

}  // namespace

void BossBehavior::Awake() {
  // Deliberately not the singleton's registration: the boss is found by search.
  enemyCanvas = FindEnemyCanvas(GetWorld());

  engine::Object& self = GetObject();
  _animator = self.GetComponent<engine::anim::Animator>();
  _navMeshAgent = self.GetComponent<engine::NavAgent>();
  _ragdollController = self.GetComponent<RagdollController>();

  // Without the marker canvas or a marker template the boss fights on unmarked.
  bossWaypoint = CreateEnemyMarker(self, enemyWaypointPrefab.Get(), enemyCanvas.Get());
}

WayPoint* BossBehavior::_wayPointManager() const { return GetObject().GetComponent<WayPoint>(); }

void BossBehavior::Update() {
  engine::NavAgent* agent = _navMeshAgent.Get();
  if (!controlable) {
    if (agent) agent->SetStopped(false);
    enterCombat = false;
    // The rest of this frame still runs once.
    SetEnabled(false);
  }

  engine::Transform& self = GetTransform();
  const glm::vec3 position = self.Position();
  players = engine::physics::OverlapSphere(position, radius, playerLayer);
  if (players.empty()) return;

  const glm::vec3 target = players.front()->GetTransform().Position();
  const float distance = glm::distance(target, position);
  if (distance < CloseRange()) {
    if (!enterCombat) {
      if (agent) agent->SetStopped(true);
      if (_animator) _animator->SetBool(params::kWalk, false);
      engine::StartRoutine(*this, EnterRangedCombat());
    }
    return;
  }

  PlayerInput* hero = PlayerInput::Instance();
  if (!hero) return;
  if (std::abs(position.y - hero->GetTransform().Position().y) < kChaseHeight) {
    if (agent) {
      agent->SetStopped(false);
      const glm::vec3 next = agent->NextPosition();
      agent->SetDestination(target);
      // The agent decides the progress along the level; the boss stays in the hero's plane.
      // A limp boss's bones are the physics' now.
      if (!_ragdollController || !_ragdollController->IsLimp())
        self.SetPosition({target.x, next.y, next.z});
    }
    if (_animator) _animator->SetBool(params::kWalk, true);
  } else {
    if (agent) agent->SetStopped(true);
    if (_animator) _animator->SetBool(params::kWalk, false);
  }
}

engine::Routine BossBehavior::EnterRangedCombat() {
  enterCombat = true;
  if (PlayerInput* hero = PlayerInput::Instance();
      hero && (!_ragdollController || !_ragdollController->IsLimp()))
    engine::Running().Get<engine::TweenService>().LookAt(
        GetTransform(), hero->GetTransform().Position(), kTurnSeconds, /*yawOnly=*/true,
        engine::TimeKind::Game);
  attackAt_ = engine::Running().Get<engine::Clock>().GameTime() + kWaitBeforeAttack;
  co_await engine::WaitSeconds{kWaitBeforeAttack};
  // A spent boss keeps closing in but never strikes; only the next cut ends it.
  if (health > 0) Attack();
  enterCombat = false;
}

void BossBehavior::Attack() {
  if (_animator) _animator->SetTrigger(params::kAttack);
  engine::audio::Audio().PlayAt(roarSound, GetTransform().Position());
  const glm::vec3 normalPosition = GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
  pending_.push_back(
      {normalPosition, engine::Running().Get<engine::Clock>().RealTime() + kStrikeDelay});
  // Real time: the hero's slow-motion aim does not hold the blow back. Never cancelled, not
  // even by the boss's death.
  engine::Running().Get<engine::TweenService>().DelayedCall(
      kStrikeDelay, [this, normalPosition] { Strike(normalPosition); }, engine::TimeKind::Real,
      this);
}

void BossBehavior::Strike(glm::vec3 normalPosition) {
  if (!pending_.empty()) pending_.erase(pending_.begin());
  hit = engine::physics::Raycast(normalPosition, GetTransform().Forward(), Reach(), playerLayer);
  if (!hit) return;
  if (ResultMaster* result = ResultMaster::Instance()) result->LoseTo(LossCause::Boss);
}

void BossBehavior::TakeDamage(int value) {
  if (health >= 1) {
    health -= value;
    return;
  }
  // Every cut of a spent boss starts another death routine.
  engine::StartRoutine(*this, KillDatBoy());
}

engine::Routine BossBehavior::KillDatBoy() {
  dying_ = true;
  if (deathParticles) deathParticles->Play();
  engine::audio::Audio().PlayAt(deathSound, GetTransform().Position());
  if (RagdollController* ragdoll = _ragdollController.Get()) {
    // Its mass, from the bones, and the hero's facing give the push of the blow.
    RagdollController::Blow blow;
    if (const PlayerInput* hero = PlayerInput::Instance()) {
      float mass = 0.0f;
      for (const auto& bone : ragdoll->_rigidbodies)
        if (bone) mass += bone->mass;
      blow.impulse = hero->GetTransform().Forward() * (kKillingBlowSpeed * mass);
    }
    blow.point = GetTransform().Position() + glm::vec3(0.0f, kBlowHeight, 0.0f);
    ragdoll->ActivateRagdoll(false, bodyCutThrough_ ? RagdollController::Blow{} : blow);
  }
  // Cut through, the figure gives way to its halves; otherwise it falls as it is.
  if (engine::Transform* first = GetTransform().Child(0); first && bodyCutThrough_)
    first->GetObject().SetActive(false);
  engine::Running().Get<engine::Clock>().SetTimeScale(kDeathTimeScale);

  const glm::vec3 centre = GetTransform().Position();
  for (const engine::Ref<engine::Object>& part : bossParts) {
    engine::Object* o = part.Get();
    if (!o) continue;
    o->SetActive(true);
    if (auto* body = o->GetComponent<engine::Rigidbody>()) {
      body->SetKinematic(false);
      body->AddExplosionForce(kExplosionForce, centre, kExplosionRadius, 0.0f,
                              engine::ForceMode::Force);
    }
  }
  if (WayPoint* wayPoint = _wayPointManager()) wayPoint->Hide();
  if (_animator) _animator->SetEnabled(false);

  co_await engine::WaitSeconds{kDeathSlowMotion};
  controlable = false;
  engine::Running().Get<engine::Clock>().SetTimeScale(1.0f);
  GetObject().tag = tags::kUntagged;
  engine::LogDebug("Killed: " + GetObject().name);
}

void BossBehavior::KillBoy() {
  controlable = false;
  GetObject().tag = tags::kUntagged;
  if (WayPoint* wayPoint = _wayPointManager()) wayPoint->Hide();
  if (_animator) _animator->SetEnabled(false);
}

}  // namespace game
