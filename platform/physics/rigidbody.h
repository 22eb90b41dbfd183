#pragma once
// A simulated body. Dynamic bodies drive their object's transform; kinematic bodies follow it
// (moved by tweens, animation or code, they push dynamic bodies out of the way). The body's
// shape is the compound of the colliders on its object and on child objects that have no body
// of their own. Its centre of mass is the centre of that compound.
//
// The designer fields may be written at any time; a change takes effect at the next physics
// step, or at once when one of the methods below is called (so `isKinematic = false` followed
// by AddForce pushes the body).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace engine {

namespace physics {
class PhysicsWorld;
namespace detail {
struct BodyRec;
struct Access;
}  // namespace detail
}  // namespace physics

/// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force,           // mass x length / s^2, applied over the next step
  Acceleration,    // length / s^2, applied over the next step, mass ignored
  Impulse,         // mass x length / s, at once
  VelocityChange,  // length / s, at once, mass ignored
};

enum class RigidbodyInterpolation {
  None,         // the transform shows the pose of the last step
  Interpolate,  // the transform shows a blend of the last two steps' poses (see PhysicsWorld)
};

class Rigidbody : public Component {
 public:
  /// [Limit: > 0] [Units: kg]
  float mass = 1.0f;
  /// Linear damping: velocity falls by about e^(-drag) per second. [Limit: >= 0]
  float drag = 0.0f;
  /// Angular damping, same model. [Limit: >= 0]
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Kinematic bodies are not simulated: they follow their transform and push dynamic ones.
  bool isKinematic = false;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  /// Contacts and forces never turn the body (characters that must stay upright); code may
  /// still rotate it.
  bool freezeRotation = false;
  /// Slower than this (and turning slower than 1.5 times it in rad/s) for 2 s, the body falls
  /// asleep until something touches or moves it. Low keeps slow bodies awake (characters,
  /// props a player pushes); debris that only has to settle can sleep much sooner. [>= 0]
  /// [Units: wu/s]
  float sleepThreshold = kDefaultSleepThreshold;
  static constexpr float kDefaultSleepThreshold = 0.1f;

  /// Linear velocity of the centre of mass; a kinematic body reports its motion of the last
  /// step. Zero while the body is not in the physics world. [Units: wu/s]
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// [Units: rad/s, world axes]
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  /// Pushes the centre of mass. Kinematic bodies and bodies outside the world ignore it.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  /// A push away from `centre`, directed from the (upwardsModifier lowered) centre toward the
  /// point of the body nearest to the centre, with strength `force` at the centre fading
  /// linearly to zero at `radius` (no push beyond; radius <= 0 means no fall-off). With
  /// ForceMode::Force it acts over one step. Applied at the centre of mass (no spin).
  void AddExplosionForce(float force, const glm::vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void SetKinematic(bool kinematic);
  void SetUseGravity(bool use);
  /// Centre of mass in world space; the object's position when not in the world.
  glm::vec3 WorldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();
  /// True while the body is in the physics world (its object active, the component enabled).
  bool InPhysicsWorld() const { return rec_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics::detail::Access;
  physics::PhysicsWorld* world_ = nullptr;
  physics::detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
