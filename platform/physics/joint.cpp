/*
 * Ties a joint component to the physics world and reports bad settings. Enabling looks up the
 * context's PhysicsWorld and hands the joint to its Impl, whose record InPhysicsWorld reads;
 * disabling hands it back. Check stands apart from that path: it only reads fields, and enabling
 * does not run it.
 */
#include "platform/physics/joint.h"

#include <cmath>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine {

using physics::PhysicsWorld;
using namespace physics::detail;

namespace {

std::string Range(float lowest, float highest) {
  auto f = [](float v) { return std::to_string(static_cast<int>(v)); };
  return "[low, high] with " + f(lowest) + " <= low <= 0 <= high <= " + f(highest) + " degrees";
}

// Zero, the rest pose, must lie within the limits: (-30, 45) and (0, 0) pass, (10, 45) fails
// because low is above 0.
bool InRange(const glm::vec2& l, float lowest, float highest) {
  return std::isfinite(l.x) && std::isfinite(l.y) && l.x >= lowest && l.x <= 0.0f && l.y >= 0.0f &&
         l.y <= highest;
}

}  // namespace

bool Joint::InPhysicsWorld() const { return rec_ && rec_->inWorld; }

Joint::Problem Joint::Check() const {
  const Rigidbody* own = GetObject().GetComponent<Rigidbody>();
  if (!own) return {"connectedBody", "a joint on an object with a Rigidbody of its own"};
  const Rigidbody* other = connectedBody.Get();
  if (!other) return {"connectedBody", "a reference to another object's Rigidbody"};
  if (&other->GetObject() == &GetObject())
    return {"connectedBody", "the Rigidbody of another object, not the joint's own"};
  // Negated so that a NaN length fails too; normalize below relies on a non-zero axis.
  if (!(glm::length(axis) > 1e-6f)) return {"axis", "a direction, not zero"};
  if (const auto* hinge = dynamic_cast<const HingeJoint*>(this)) {
    if (hinge->useLimits && !InRange(hinge->limits, -180.0f, 180.0f))
      return {"limits", Range(-180.0f, 180.0f)};
  } else if (const auto* character = dynamic_cast<const CharacterJoint*>(this)) {
    const glm::vec3 a = glm::normalize(axis);
    const float length = glm::length(secondaryAxis);
    // The length test comes first, so a zero vector is never divided. A cosine of 0.999 is about
    // 2.6 degrees; abs also rejects the opposite direction.
    if (!(length > 1e-6f) || std::abs(glm::dot(a, secondaryAxis / length)) > 0.999f)
      return {"secondaryAxis", "a direction across axis, not zero or along it"};
    if (!InRange(character->twistLimits, -89.0f, 89.0f))
      return {"twistLimits", Range(-89.0f, 89.0f)};
    if (!InRange(character->swing1Limits, -180.0f, 180.0f))
      return {"swing1Limits", Range(-180.0f, 180.0f)};
    if (!InRange(character->swing2Limits, -180.0f, 180.0f))
      return {"swing2Limits", Range(-180.0f, 180.0f)};
  }
  return {};
}

void Joint::OnEnable() {
  world_ = &Context().Get<PhysicsWorld>();
  Access::Impl(*world_).AddJoint(*this);
}

void Joint::OnDisable() {
  // Clearing world_ afterwards makes a repeated call do nothing.
  if (world_ && rec_) Access::Impl(*world_).RemoveJoint(*this);
  world_ = nullptr;
}

}  // namespace engine
