#include "game/enemies/bullet_behavior.h"

#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/time/clock.h"

namespace game {
namespace {

constexpr float kHitReach = 0.5f;          // [wu]
constexpr float kArrivedSquared = 1e-10f;  // the engine's vector tolerance

}  // namespace

void BulletBehavior::Update() {
  engine::Transform& t = GetTransform();
  const float step = bulletSpeed * engine::Running().Get<engine::Clock>().DeltaTime();
  glm::vec3 position = t.Position();
  if (!freeFall) {
    const glm::vec3 toTarget = targetPosition - position;
    const float remaining = glm::length(toTarget);
    position = remaining <= step ? targetPosition : position + toTarget / remaining * step;
    t.SetPosition(position);
  } else {
    // The forward step is taken in the bullet's own axes, so it turns once more by the
    // bullet's rotation on its way to the world.
    position += t.Rotation() * (t.Forward() * step);
    t.SetPosition(position);
  }
  const glm::vec3 gap = position - targetPosition;
  if (glm::dot(gap, gap) < kArrivedSquared) freeFall = true;

  const PlayerInput* hero = PlayerInput::Instance();
  if (hero && hero->canCut) return;  // the hero's live cut is untouchable

  if (!engine::physics::Raycast(position, targetForward, kHitReach, playerLayerMask)) return;
  ResultMaster* result = ResultMaster::Instance();
  if (result && !result->endOfGame) result->LoseTo(LossCause::Shot);
}

void BulletBehavior::ConfigureSlicedBullet() { GetWorld().Destroy(&GetObject()); }

}  // namespace game
