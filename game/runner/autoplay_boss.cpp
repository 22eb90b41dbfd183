#include "game/runner/autoplay_boss.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/enemies/boss_behavior.h"
#include "game/flow/result_master.h"
#include "game/player/dash_route.h"
#include "game/player/player_input.h"
#include "game/rules/tags.h"
#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/time/clock.h"

namespace game {
namespace {

// From the press to the end of the dash, and from there to the end of the next one, at 60
// frames per second; the aim itself takes a few frames, so slower frames stretch both. [real s]
constexpr double kToLanding = 0.45;
constexpr double kUntilNextLanding = 1.3;
constexpr double kFramesToLanding = 6.0;
constexpr double kFramesUntilNextLanding = 10.0;
constexpr float kThroughBoss = 2.0f;  // land this far past the boss's centre [wu]
constexpr float kReachMargin = 0.9f;  // hero radius and a little more [wu]
constexpr float kHeroHeight = 1.8f;

/// The ground top under `z` near height `y`, if any.
std::optional<float> GroundAt(const PlayerInput& player, float x, float z, float y) {
  const glm::vec3 from(x, y + 2.5f, z);
  auto hit = engine::physics::Raycast(from, {0, -1, 0}, 4.0f, player.groundLayer);
  if (!hit) return std::nullopt;
  return hit->point.y;
}

struct Threat {
  glm::vec3 origin;
  double due;  // real time
};

std::vector<Threat> Threats(const BossBehavior& boss) {
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  std::vector<Threat> out;
  for (const BossBehavior::PendingStrike& s : boss.PendingStrikes())
    out.push_back({s.normalPosition, s.dueRealTime});
  if (boss.InCloseCombat() && boss.health > 0) {
    const double wait = std::max(0.0, boss.AttackGameTime() - clock.GameTime());
    const double scale = std::max(0.1f, clock.TimeScale());
    out.push_back({boss.GetTransform().Position() + glm::vec3(0, 1, 0),
                   clock.RealTime() + wait / scale + BossBehavior::kStrikeDelay});
  }
  return out;
}

/// Out of every strike that lands while the hero would stand at `at`.
bool SafeAt(const glm::vec3& at, const std::vector<Threat>& threats, double from, double until,
            float reach) {
  for (const Threat& t : threats) {
    if (t.due < from || t.due > until) continue;
    const bool level = t.origin.y >= at.y && t.origin.y <= at.y + kHeroHeight;
    if (level && std::abs(at.z - t.origin.z) < reach + kReachMargin) return false;
  }
  return true;
}

}  // namespace

BossPlan PlanBossSwipe(const PlayerInput& player, glm::vec2& aim) {
  BossBehavior* boss = BossBehavior::Instance();
  const ResultMaster* result = ResultMaster::Instance();
  if (!boss || !result || !result->bossLevel || !boss->controlable) return BossPlan::NoBoss;
  if (!boss->GetObject().ActiveInHierarchy() || boss->GetObject().tag != tags::kBoss)
    return BossPlan::NoBoss;

  const glm::vec3 hero = player.GetTransform().Position();
  const glm::vec3 at = boss->GetTransform().Position();
  const float reach = std::max(player.lineLength, 1e-3f);
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  const double now = clock.RealTime();
  const double frame = clock.UnscaledDeltaTime();
  const double toLanding = kToLanding + kFramesToLanding * frame;
  const double untilNext = kUntilNextLanding + kFramesUntilNextLanding * frame;
  const std::vector<Threat> threats = Threats(*boss);
  const float toward = at.z >= hero.z ? 1.0f : -1.0f;

  // Landing spots, best first: through the boss, then away from it on either side.
  std::vector<float> spots;
  const float distance = std::abs(at.z - hero.z);
  if (distance + kThroughBoss <= reach) spots.push_back(at.z + toward * kThroughBoss);
  spots.push_back(hero.z + toward * std::min(reach, distance + kThroughBoss));
  for (float side : {-toward, toward})
    for (float step : {reach, reach * 0.75f, reach * 0.5f}) spots.push_back(hero.z + side * step);

  for (float z : spots) {
    std::optional<float> ground = GroundAt(player, hero.x, z, std::max(hero.y, at.y));
    if (!ground) continue;
    const glm::vec3 landing(hero.x, *ground, z);
    // Lower ground is reached by running level off the edge and dropping: a dash aimed down
    // stops at the ground the hero stands on.
    const glm::vec3 aimEnd(hero.x, std::max(*ground, hero.y), z);
    const glm::vec2 offset(aimEnd.z - hero.z, aimEnd.y - hero.y);
    if (glm::length(offset) > reach || glm::length(offset) < 0.5f) continue;
    const glm::vec3 stop = DashStop(player.GetObject(), hero, aimEnd,
                                    SolidLayers(player.groundLayer, player.sliceLayer));
    if (glm::distance(stop, aimEnd) > kReachMargin) continue;
    if (!SafeAt(landing, threats, now + toLanding, now + toLanding + untilNext, boss->Reach()))
      continue;
    aim = offset / reach;
    return BossPlan::Aim;
  }
  return BossPlan::Wait;
}

}  // namespace game
