/*
 * Runs the shooter's cycle: Update looks for the hero and starts a routine that turns, waits and
 * calls Shoot, which triggers the animation and schedules Fire to create the bullet. The
 * enterCombat flag spans the turn and wait, so cycles follow one another. Slow motion stretches
 * the 2 s wait but not the 0.3 s before the bullet.
 */
#include "game/enemies/ranged_enemy.h"

#include "game/enemies/bullet_behavior.h"
#include "game/enemies/melee_enemy.h"
#include "game/player/player_input.h"
#include "game/rules/animator_parameters.h"
#include "game/rules/tags.h"
#include "platform/audio/audio_system.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/time/tween.h"

namespace game {
namespace {

constexpr float kTurnSeconds = 0.1f;
constexpr float kAimSeconds = 2.0f;        // game time
constexpr float kFireDelaySeconds = 0.3f;  // real time

}  // namespace

void RangedEnemy::Update() {
  if (!controlable) {
    DropWeapon(weaponRb.Get());
    SetEnabled(false);
  }
  players.clear();
  for (engine::Collider* c :
       engine::physics::OverlapSphere(GetTransform().Position(), radius, playerLayer))
    players.emplace_back(c);
  // Without the flag, each frame with the hero in range would start another routine.
  if (!players.empty() && !enterCombat) engine::StartRoutine(*this, EnterRangedCombat());
}

engine::Routine RangedEnemy::EnterRangedCombat() {
  enterCombat = true;
  if (const PlayerInput* hero = PlayerInput::Instance(); hero && !Limp())
    engine::Running().Get<engine::TweenService>().LookAt(
        GetTransform(), hero->GetTransform().Position(), kTurnSeconds, true,
        engine::TimeKind::Game);
  co_await engine::WaitSeconds{kAimSeconds};
  // Tested after the wait, so an enemy that died while aiming does not shoot. The hero leaving the
  // radius meanwhile does not cancel the shot.
  if (controlable) Shoot();
  enterCombat = false;
}

void RangedEnemy::Shoot() {
  if (engine::anim::Animator* animator = _animator.Get()) animator->SetTrigger(params::kShoot);
  // Real time, and not called off by the enemy's death: the shot leaves as long as the object
  // exists.
  engine::Ref<RangedEnemy> self(this);
  engine::Running().Get<engine::TweenService>().DelayedCall(
      kFireDelaySeconds,
      [self] {
        if (RangedEnemy* enemy = self.Get()) enemy->Fire();
      },
      engine::TimeKind::Real, &GetObject());
}

// The hero's position is read now, not when aiming began, so moving during the wait does not spoil
// the aim point.
void RangedEnemy::Fire() {
  const BulletBehavior* prefab = bulletPrefab.Get();
  const engine::Object* muzzlePoint = muzzle.Get();
  const PlayerInput* hero = PlayerInput::Instance();
  if (!prefab || !muzzlePoint || !hero) return;
  const glm::vec3 heroPosition = hero->GetTransform().Position();
  // The bullet's own facing is the hero's position vector seen from the world origin.
  const glm::quat facing = glm::dot(heroPosition, heroPosition) > 1e-12f
                               ? engine::LookRotation(heroPosition, {0.0f, 1.0f, 0.0f})
                               : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  BulletBehavior* bullet =
      GetWorld().Instantiate(*prefab, muzzlePoint->GetTransform().Position(), facing, nullptr);
  if (!bullet) return;
  engine::audio::Audio().PlayAt(shotSound, muzzlePoint->GetTransform().Position());
  bullet->targetPosition = heroPosition;
  // This facing dates from the turn before the wait, so it can differ from the direction to
  // targetPosition.
  bullet->targetForward = GetTransform().Forward();
}

// Unlike the melee enemy, it asks for no minimum speed: a slow prop also counts as a blow.
void RangedEnemy::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.GetObject().tag != tags::kSliceable || !controlable) return;
  StruckBySliceable(collision);
}

}  // namespace game
