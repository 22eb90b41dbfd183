/*
 * Plays a chain-of-cuts level by turning the enemies' positions into an ordered list of stops and
 * swiping once for each. Update is a per-frame state machine: PlanChain builds the list once per
 * level, ChainPointerFor turns the current stop into a pixel, and press, hold and release go
 * through the shared input. The count in expected_ ties this to the controller: no new press
 * starts until its checkpoint list has grown by one for each swipe released and the camera has
 * stood still.
 */
#include "game/runner/autoplay_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/enemies/enemy_behavior.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/alternate_controller.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/run/report.h"

namespace game {
namespace {

// The count rises before the test, so two frames move the pointer and the third releases it.
constexpr int kHoldFrames = 3;
constexpr int kStillFrames = 2;

// Clamping t keeps the nearest point between a and b; when the two coincide, t stays 0 and the
// division by zero is avoided.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * ab));
}

glm::vec2 InPlane(const glm::vec3& v) { return {v.z, v.y}; }

}  // namespace

glm::vec2 ChainPointerFor(const AlternateController& chain, const glm::vec3& target) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return glm::vec2(0.0f);
  const glm::vec3 eye = camera->GetTransform().Position();
  const float depth = glm::distance(chain.GetTransform().Position(), eye);
  // The release takes the point `depth` along the pointer's ray: start from the point of the
  // target's height and place at that distance, then correct what the near plane shifts.
  const glm::vec2 across(target.y - eye.y, target.z - eye.z);
  // Pythagoras gives the x distance left once height and z are fixed: depth 10 with 6 across
  // leaves 8. The floor of 1 keeps the root real when the target is further across than depth.
  const float ahead = std::sqrt(std::max(depth * depth - glm::dot(across, across), 1.0f));
  glm::vec3 aim(eye.x + ahead * (chain.startX < eye.x ? -1.0f : 1.0f), target.y, target.z);
  glm::vec2 pixel(camera->WorldToScreenPoint(aim));
  // Each round casts the pixel back into the world and shifts aim by the miss in y and z; x keeps
  // its first estimate. There are always six rounds, with no test for convergence.
  for (int k = 0; k < 6; ++k) {
    const engine::Ray ray = camera->ScreenPointToRay(pixel);
    const glm::vec3 lands = ray.origin + ray.direction * depth;
    aim += glm::vec3(0.0f, target.y - lands.y, target.z - lands.z);
    pixel = glm::vec2(camera->WorldToScreenPoint(aim));
  }
  return pixel;
}

std::vector<glm::vec3> PlanChain(const glm::vec3& from, std::vector<glm::vec3> enemies,
                                 int lunges) {
  std::vector<glm::vec3> plan;
  if (lunges <= 0) return plan;
  glm::vec3 at = from;
  while (!enemies.empty()) {
    // Greedy order: each search measures from the stop just chosen, not from the hero, and ignores
    // x.
    auto nearest = std::min_element(enemies.begin(), enemies.end(), [&](auto& a, auto& b) {
      return glm::length(InPlane(a - at)) < glm::length(InPlane(b - at));
    });
    at = *nearest;
    plan.push_back(at);
    enemies.erase(nearest);
  }
  // Short of lunges: drop the stop that lies closest to the leap past it; that leap still
  // sweeps through it.
  while (static_cast<int>(plan.size()) > lunges) {
    // The loop skips the final stop, as no leap goes past it. With the hero at (0, 0), stops at
    // (2, 0), (4, 1) and (6, 0) and two lunges, the first lies about 0.49 from its leap and the
    // second 1.0, so the first goes. Distances are measured again after each drop, because the
    // leaps have changed.
    size_t drop = plan.size() - 1;
    float best = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k + 1 < plan.size(); ++k) {
      const glm::vec2 before = InPlane(k == 0 ? from : plan[k - 1]);
      const float d = DistanceToSegment(InPlane(plan[k]), before, InPlane(plan[k + 1]));
      if (d < best) best = d, drop = k;
    }
    plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(drop));
  }
  // Lunges to spare: every one must be spent before the chain runs.
  const glm::vec3 last = plan.empty() ? from : plan.back();
  while (static_cast<int>(plan.size()) < lunges) plan.push_back(last);
  return plan;
}

// Counts a frame with each call, so Update calls it in every phase, before the switch; any
// movement restarts the count.
bool ChainAutoplayer::CameraSettled() {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return false;
  const glm::vec3 now = camera->GetTransform().Position();
  stillFrames_ = glm::distance(now, lastCamera_) < 1e-4f ? stillFrames_ + 1 : 0;
  lastCamera_ = now;
  return stillFrames_ >= kStillFrames;
}

void ChainAutoplayer::Update() {
  AlternateController* chain = AlternateController::Instance();
  if (chain != level_.Get()) {  // a new level: plan afresh
    level_ = chain;
    plan_.clear();
    next_ = 0;
    phase_ = Phase::Idle;
    // Checkpoints already present form the baseline, so only later ones count as answers to
    // swipes.
    if (chain) expected_ = chain->checkpoints.size();
  }
  if (!chain) return;
  engine::Input& input = engine::Running().Get<engine::Input>();
  const bool settled = CameraSettled();

  switch (phase_) {
    case Phase::Idle: {
      const ResultMaster* result = ResultMaster::Instance();
      if (chain->swordLungeCount < 1 || (result && result->endOfGame)) return;
      if (!settled || chain->checkpoints.size() < expected_) return;
      if (plan_.empty()) {
        // Before the first touch the enemies are switched off but listed by the game start.
        std::vector<glm::vec3> enemies;
        if (const GameSettings* settings = GameSettings::Instance())
          for (const auto& e : settings->enemies)
            if (const EnemyBehavior* enemy = e.Get())
              enemies.push_back(enemy->GetTransform().Position() + glm::vec3(0, aimRise, 0));
        plan_ = PlanChain(chain->GetTransform().Position(), enemies, chain->swordLungeCount);
        next_ = 0;
      }
      if (next_ >= plan_.size()) return;
      input.PointerDown(ChainPointerFor(*chain, plan_[next_]));
      heldFrames_ = 0;
      phase_ = Phase::Held;
      return;
    }
    case Phase::Held: {
      // Worked out again each frame, so the pointer follows the stop if the camera moves during
      // the hold.
      const glm::vec2 pixel = ChainPointerFor(*chain, plan_[next_]);
      if (++heldFrames_ < kHoldFrames) {
        input.PointerMove(pixel);
        return;
      }
      input.PointerUp(pixel);
      engine::report::Record("swipe");
      ++next_;
      ++expected_;
      phase_ = Phase::Placing;
      return;
    }
    case Phase::Placing:
      if (chain->checkpoints.size() >= expected_) phase_ = Phase::Idle;
      return;
  }
}

}  // namespace game
