#include "game/player/dash_stop.h"

#include <algorithm>
#include <optional>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

// The cast capsule is this much thinner and shorter than the hero's, so a hero standing on the
// ground does not count as meeting it; the stop is pulled back by as much, so the hero ends
// touching what stopped it. [wu]
constexpr float kSkin = 0.05f;
// A dash that only grazes a surface pulls back at most kSkin / this.
constexpr float kShallowest = 0.1f;
// Rising this steeply or more (the sine of its climb) makes a dash a jump.
constexpr float kRising = 0.05f;

}  // namespace

glm::vec3 DashStop(const engine::Object& hero, const glm::vec3& from, const glm::vec3& to,
                   engine::LayerMask solid) {
  const glm::vec3 path = to - from;
  const float length = glm::length(path);
  if (length < 1e-4f) return to;
  // A rising dash is a jump: it passes up through platforms from below, as the levels expect.
  if (path.y > kRising * length) return to;
  const auto* capsule = hero.GetComponent<engine::CapsuleCollider>();
  if (!capsule || !capsule->Enabled()) return to;

  // The standing capsule, as the hero will be when it lands, at `from`.
  const glm::vec3 scale = hero.GetTransform().LossyScale();
  const float radius = capsule->radius * std::max(scale.x, scale.z) - kSkin;
  const float halfSpan = std::max(0.0f, 0.5f * capsule->height * scale.y - capsule->radius);
  if (radius <= 0.0f) return to;
  const glm::vec3 centre = from + capsule->center * scale;
  const glm::vec3 span(0.0f, halfSpan, 0.0f);
  const std::optional<engine::physics::RaycastHit> hit =
      engine::physics::CapsuleCast(centre - span, centre + span, radius, path, length + kSkin,
                                   solid, engine::physics::QueryTriggers::Ignore);
  if (!hit) return to;
  // The full capsule met the surface kSkin (along its normal) before the thin one did.
  const float facing = std::max(-glm::dot(hit->normal, path / length), kShallowest);
  const float reach = std::clamp(hit->distance - kSkin / facing, 0.0f, length);
  return from + path * (reach / length);
}

}  // namespace game
