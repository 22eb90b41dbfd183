#include "game/player/hero_facing.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/time/tween.h"

namespace game {
namespace {

// The ease of the tween service's rotation tweens.
constexpr engine::Ease kTurnEase = engine::Ease::OutQuad;
// A turn whose end falls on a step ends there despite rounding. [s]
constexpr double kEndSlack = 1e-9;

}  // namespace

void HeroFacing::Turn(const engine::Transform& target, const glm::quat& to, float duration,
                      double since) {
  if (!turns_.empty() && !turns_.back().stepped) turns_.pop_back();
  turns_.push_back({target.Rotation(), to, since, duration, false});
}

void HeroFacing::LookAt(const engine::Transform& target, const glm::vec3& point, float duration,
                        bool yawOnly, double since) {
  glm::vec3 direction = point - target.Position();
  if (yawOnly) direction.y = 0.0f;
  const glm::quat to = glm::length(direction) > 1e-6f
                           ? engine::LookRotation(direction, {0.0f, 1.0f, 0.0f})
                           : target.Rotation();
  Turn(target, to, duration, since);
}

void HeroFacing::Step(engine::Transform& target, double stepEnd, bool grounded) {
  const auto run = [stepEnd](const Turning& turn) { return stepEnd - turn.start; };
  for (Turning& turn : turns_) {
    const float k = turn.duration <= 0.0f ? 1.0f : static_cast<float>(run(turn) / turn.duration);
    target.SetRotation(glm::slerp(turn.from, turn.to, engine::ApplyEase(kTurnEase, k)));
    turn.stepped = true;
  }
  std::erase_if(turns_,
                [&run](const Turning& turn) { return run(turn) >= turn.duration - kEndSlack; });
  if (grounded) {
    // Upright with the heading it has now; it first writes at the next step.
    const glm::vec3 euler = target.EulerAngles();
    turns_.push_back({target.Rotation(), engine::QuatFromEuler({0.0f, euler.y, 0.0f}), stepEnd,
                      kUprightTime, true});
  }
}

}  // namespace game
