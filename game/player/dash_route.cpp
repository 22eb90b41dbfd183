#include "game/player/dash_route.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

// The tested capsule is this much thinner and shorter than the hero's, so a hero standing on
// the ground is free; each move also looks this far ahead, so the hero's own capsule ends
// touching what stopped it, not inside it. [wu]
constexpr float kSkin = 0.03f;
// Route samples are this far apart at most. [wu]
constexpr float kStep = 0.04f;
// Rising this steeply or more (the sine of its climb) makes a dash a jump.
constexpr float kRising = 0.05f;
// The steepest slope a sliding dash climbs: the rise per unit of run.
const float kClimb = std::tan(glm::radians(50.0f));
// Corners nearer than this to the line between their neighbours are dropped. [wu]
constexpr float kStraight = 0.01f;
// Halvings that bring a blocked move up to what stopped it: 1/64 of a step.
constexpr int kRefinements = 6;

struct Probe {
  glm::vec3 offset;  // capsule centre from the hero's position
  glm::vec3 span;    // centre to a cap's centre
  float radius;
  engine::LayerMask solid;

  bool Blocked(const glm::vec3& at) const {
    const glm::vec3 centre = at + offset;
    return engine::physics::CheckCapsule(centre - span, centre + span, radius, solid,
                                         engine::physics::QueryTriggers::Ignore);
  }
  // Free to move to `at` along `direction` (unit, or zero), with kSkin to spare ahead.
  bool Free(const glm::vec3& at, const glm::vec3& direction) const {
    return !Blocked(at + direction * kSkin);
  }
  // The farthest free point from `at` toward `to` (`at` itself free), and how much of the way
  // that is.
  float Approach(glm::vec3& at, const glm::vec3& to) const {
    const glm::vec3 direction = glm::normalize(to - at);
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < kRefinements; ++i) {
      const float mid = 0.5f * (lo + hi);
      (Free(glm::mix(at, to, mid), direction) ? lo : hi) = mid;
    }
    at = glm::mix(at, to, lo);
    return lo;
  }
};

glm::vec3 Unit(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// Drops the samples that lie on a straight line between their neighbours.
std::vector<glm::vec3> Corners(const std::vector<glm::vec3>& samples) {
  std::vector<glm::vec3> out;
  for (const glm::vec3& p : samples) {
    while (out.size() >= 2) {
      const glm::vec3 a = out[out.size() - 2];
      const glm::vec3 along = Unit(p - a);
      const glm::vec3 b = out.back() - a;
      if (glm::length(b - along * glm::dot(b, along)) > kStraight) break;
      out.pop_back();
    }
    if (out.empty() || glm::distance(out.back(), p) > 1e-6f) out.push_back(p);
  }
  if (out.size() == 1) out.push_back(out.front());
  return out;
}

}  // namespace

const char* DashHaltName(DashHalt halt) {
  switch (halt) {
    case DashHalt::Length:
      return "length";
    case DashHalt::Wall:
      return "wall";
    case DashHalt::Floor:
      return "floor";
    case DashHalt::Block:
      return "block";
  }
  return "length";
}

float DashRoute::Length() const {
  float sum = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) sum += glm::distance(points[i - 1], points[i]);
  return sum;
}

glm::vec3 DashRoute::At(float fraction) const {
  if (points.empty()) return glm::vec3(0.0f);
  const float total = Length();
  float left = std::clamp(fraction, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < points.size(); ++i) {
    const float piece = glm::distance(points[i - 1], points[i]);
    if (left <= piece && piece > 0.0f) return glm::mix(points[i - 1], points[i], left / piece);
    left -= piece;
  }
  return points.back();
}

DashRoute PlanDash(const engine::Object& hero, const glm::vec3& from, const glm::vec3& to,
                   engine::LayerMask solid) {
  DashRoute route;
  route.points = {from, to};
  const glm::vec3 path = to - from;
  const float length = glm::length(path);
  if (length < 1e-4f) return route;
  const auto* capsule = hero.GetComponent<engine::CapsuleCollider>();
  if (!capsule || !capsule->Enabled()) return route;

  const glm::vec3 scale = hero.GetTransform().LossyScale();
  const float radius = capsule->Radius() * std::max(scale.x, scale.z) - kSkin;
  if (radius <= 0.0f) return route;
  const float halfSpan = std::max(0.0f, 0.5f * capsule->Height() * scale.y - capsule->Radius());
  const Probe probe{capsule->Center() * scale, glm::vec3(0.0f, halfSpan, 0.0f), radius, solid};

  const glm::vec3 direction = path / length;
  const bool rising = path.y > kRising * length;
  const glm::vec3 ahead = Unit(glm::vec3(path.x, 0.0f, path.z));  // along the ground
  const int steps = std::max(1, static_cast<int>(std::ceil(length / kStep)));
  const float step = length / static_cast<float>(steps);

  std::vector<glm::vec3> samples{from};
  glm::vec3 at = from;
  glm::vec3 lastFree = from;
  size_t freeSamples = 1;  // samples up to and including lastFree
  route.halt = DashHalt::Length;
  for (int i = 0; i < steps; ++i) {
    const glm::vec3 next = at + direction * step;
    if (rising) {
      // A jump passes through what it meets, as the levels are built for.
      at = next;
      samples.push_back(at);
      if (!probe.Blocked(at)) {
        lastFree = at;
        freeSamples = samples.size();
      }
      continue;
    }
    if (probe.Free(next, direction)) {
      at = next;
    } else {
      // Up to what is in the way, then the rest of the step slides along it: along the
      // ground, or up a slope it can climb.
      const float left = step * (1.0f - probe.Approach(at, next));
      if (ahead == glm::vec3(0.0f)) {
        route.halt = DashHalt::Floor;
        samples.push_back(at);
        break;
      }
      const glm::vec3 along = at + ahead * left;
      const glm::vec3 climb = along + glm::vec3(0.0f, kClimb * left, 0.0f);
      if (left < 1e-6f || probe.Free(along, ahead)) {
        at = along;
      } else if (probe.Free(climb, Unit(climb - at))) {
        at = climb;
      } else {
        probe.Approach(at, along);
        route.halt = DashHalt::Wall;
        samples.push_back(at);
        break;
      }
    }
    samples.push_back(at);
    lastFree = at;
    freeSamples = samples.size();
  }
  if (rising && lastFree != at) {
    samples.resize(freeSamples);
    if (route.halt == DashHalt::Length) route.halt = DashHalt::Block;
  }
  route.points = Corners(samples);
  return route;
}

}  // namespace game
