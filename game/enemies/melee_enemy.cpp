#include "game/enemies/melee_enemy.h"

#include <cmath>
#include <memory>

#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rules/animator_parameters.h"
#include "game/rules/tags.h"
#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/tween.h"

namespace game {
namespace {

constexpr float kGroundProbe = 2.0f;  // ground must be this close below the feet [wu]
constexpr float kProbeLift = 0.25f;
constexpr float kMaxChaseHeight = 2.0f;  // taller steps to the hero hold the chase [wu]
constexpr float kTurnSeconds = 0.1f;
constexpr float kWindUpSeconds = 1.5f;       // game time
constexpr float kStrikeDelaySeconds = 0.3f;  // real time
constexpr float kStrikeHeight = 1.0f;
constexpr float kHurtingSpeed = 5.0f;  // a prop must be faster than this to hurt [wu/s]

}  // namespace

void DropWeapon(engine::Rigidbody* weapon) {
  if (!weapon) return;
  weapon->SetKinematic(false);
  engine::Object& held = weapon->GetObject();
  held.GetTransform().SetParent(nullptr, true);
  // A ragdoll kept the held weapon's colliders off; loose, it must land on the ground.
  for (engine::Collider* c : held.GetComponentsInChildren<engine::Collider>()) c->SetEnabled(true);
}

void MeleeEnemy::Update() {
  engine::NavAgent* agent = _navMeshAgent.Get();
  if (!controlable) {
    DropWeapon(weaponRb.Get());
    if (agent) agent->SetStopped(false);
    enterCombat = false;
    SetEnabled(false);
  }

  const glm::vec3 position = GetTransform().Position();
  players.clear();
  for (engine::Collider* c : engine::physics::OverlapSphere(position, radius, playerLayer))
    players.emplace_back(c);

  // The ray starts a little above the feet: one that starts on or inside the ground's face (the
  // chase puts the feet at the mesh height, a few cm off the surface) does not see it.
  const glm::vec3 up = GetTransform().Up();
  if (!engine::physics::Raycast(position + up * kProbeLift, -up, kGroundProbe + kProbeLift,
                                groundLayer)) {
    if (engine::Rigidbody* weapon = weaponRb.Get(); weapon && weapon->isKinematic) {
      engine::StartRoutine(*this, KillDatBoy());
      weapon->SetKinematic(false);
    }
  }

  if (players.empty() || !players.front()) return;
  const glm::vec3 p = players.front()->GetObject().GetTransform().Position();
  const float d = glm::distance(p, position);

  engine::anim::Animator* animator = _animator.Get();
  if (d < radius / 3.0f) {
    if (!enterCombat) {
      if (agent) agent->SetStopped(true);
      if (animator) animator->SetBool(params::kRun, false);
      engine::StartRoutine(*this, EnterRangedCombat());
    }
    return;
  }

  const PlayerInput* hero = PlayerInput::Instance();
  const float heroY = hero ? hero->GetTransform().Position().y : p.y;
  if (std::fabs(position.y - heroY) < kMaxChaseHeight) {
    if (agent) {
      agent->SetStopped(false);
      const glm::vec3 next = agent->NextPosition();
      agent->SetDestination(p);
      // The hero dashes in one plane of constant x; the agent only decides the progress.
      if (!Limp()) GetTransform().SetPosition({p.x, next.y, next.z});
    }
    if (animator) animator->SetBool(params::kRun, true);
  } else {
    if (agent) agent->SetStopped(true);
    if (animator) animator->SetBool(params::kRun, false);
  }
}

engine::Routine MeleeEnemy::EnterRangedCombat() {
  enterCombat = true;
  if (const PlayerInput* hero = PlayerInput::Instance(); hero && !Limp())
    engine::Running().Get<engine::TweenService>().LookAt(
        GetTransform(), hero->GetTransform().Position(), kTurnSeconds, true,
        engine::TimeKind::Game);
  co_await engine::WaitSeconds{kWindUpSeconds};
  if (controlable) Attack();
  enterCombat = false;
}

void MeleeEnemy::Attack() {
  if (engine::anim::Animator* animator = _animator.Get()) animator->SetTrigger(params::kAttack);
  auto record = std::make_shared<StrikeRecord>();
  record->normalPosition = GetTransform().Position() + glm::vec3(0.0f, kStrikeHeight, 0.0f);
  // Real time: the hero's slow-motion aim does not hold the blow back. The strike lands as long
  // as the enemy's object exists, even if it was cut meanwhile.
  engine::Ref<MeleeEnemy> self(this);
  engine::Running().Get<engine::TweenService>().DelayedCall(
      kStrikeDelaySeconds,
      [self, record] {
        if (MeleeEnemy* enemy = self.Get()) enemy->Strike(*record);
      },
      engine::TimeKind::Real, &GetObject());
}

void MeleeEnemy::Strike(StrikeRecord& record) {
  const glm::vec3 forward = GetTransform().Forward();
  std::optional<engine::physics::RaycastHit> hit =
      engine::physics::Raycast(record.normalPosition, forward, radius * 0.25f, playerLayer);
  if (!hit) return;
  record.hit = *hit;
  engine::audio::Audio().PlayAt(strikeSound, hit->point);
  if (ResultMaster* result = ResultMaster::Instance()) result->LoseTo(LossCause::Struck);
}

void MeleeEnemy::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.GetObject().tag != tags::kSliceable || !controlable) return;
  const engine::Rigidbody* body = collision.rigidbody;
  if (!body || glm::length(body->Velocity()) <= kHurtingSpeed) return;
  StruckBySliceable(collision);
}

}  // namespace game
