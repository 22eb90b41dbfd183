#include "game/runner/autoplay_threats.h"

#include <algorithm>
#include <limits>

#include "game/enemies/bullet_behavior.h"
#include "platform/core/world.h"

namespace game {
namespace {

constexpr float kCutHeight = 0.9f;     // the cut plane rides this far above the hero's feet [wu]
constexpr float kWarnSeconds = 0.9f;   // game time a bullet may still need to reach the hero
constexpr float kLeadSeconds = 0.12f;  // the bullet's progress while the swipe is made

}  // namespace

std::optional<glm::vec3> ThreatAimPoint(const glm::vec3& hero, float reach) {
  std::optional<glm::vec3> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const BulletBehavior* bullet :
       engine::Running().Get<engine::World>().FindAll<BulletBehavior>()) {
    if (bullet->FreeFall()) continue;  // past its mark: it flies on away from where it aimed
    const glm::vec3 at = bullet->GetTransform().Position();
    const glm::vec2 offset(at.z - hero.z, at.y - hero.y);
    const float distance = glm::length(offset);
    const float speed = std::max(bullet->bulletSpeed, 1e-3f);
    if (distance > reach || distance / speed > kWarnSeconds || distance >= bestDistance) continue;
    const glm::vec3 toTarget = bullet->targetPosition - at;
    const float left = glm::length(toTarget);
    glm::vec3 ahead = at;
    if (left > 1e-4f) ahead += toTarget / left * std::min(left, speed * kLeadSeconds);
    bestDistance = distance;
    best = ahead - glm::vec3(0.0f, kCutHeight, 0.0f);
  }
  return best;
}

}  // namespace game
