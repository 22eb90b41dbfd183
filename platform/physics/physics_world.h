#pragma once
// The physics system (Bullet underneath): bodies, colliders, the layer collision matrix,
// queries by layer mask, and the contact-begin / trigger-enter hooks.
//
// Frame use (the app's frame loop):
//   for each fixed step: world.RunFixedUpdate(); physics.Step(Clock::kFixedStep);
//   after the fixed steps, before Update: physics.Interpolate(remaining accumulator / step).
// Step syncs moved kinematic, static and trigger colliders from their transforms, advances
// exactly `dt` (in two halves while a joint's bodies move), writes dynamic bodies back into their
// transforms, then calls OnCollisionEnter and OnTriggerEnter (see Step for the rules).

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/layer_mask.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace engine {

/// Registers every physics component and its designer fields.
void RegisterPhysicsTypes();

namespace physics {

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // from the ray's origin [Units: wu]
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or null when static
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld {
 public:
  /// Gravity of every world. [Units: wu/s^2]
  static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

  /// Its owner installs it in an engine context (colliders and bodies find it through their
  /// world's context; the free queries below through the running one).
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One step of exactly `dt` seconds:
  ///  1. sync: moved kinematic bodies, static colliders and triggers take their transforms'
  ///     poses; changed fields, layers, scales and meshes are rebuilt; a dynamic body whose
  ///     transform was set by code is moved there;
  ///  2. simulate `dt`: in one go, or in two halves while a joint holds a body that moves;
  ///  3. dynamic bodies write their poses into their transforms (parents before children);
  ///  4. hooks, for pairs that touch now and did not at the step before, in a stable order:
  ///     OnCollisionEnter when neither is a trigger and at least one body is dynamic;
  ///     OnTriggerEnter when one is a trigger and not both are static. Each side's hook runs
  ///     on every component of its collider's object and of its body's object if different
  ///     (disabled components included). Hooks may create, disable or destroy anything.
  void Step(float dt);

  /// Shows interpolating bodies between the poses of the last two steps: `alpha` = 0 is the
  /// pose before the last step, 1 the pose after it. Call after the frame's steps with the
  /// accumulator's remainder / step length. Until the next step, their transforms show the
  /// blend (game code reading them sees what is drawn, up to one step behind the simulation).
  void Interpolate(float alpha);

  /// Pushes transform changes into the physics world now (queries do this themselves).
  void SyncTransforms();

  // ---- Queries: current transforms, results in collider creation order (rays: by distance,
  // ties in creation order). Destroyed-this-frame and inactive colliders are never reported.
  size_t OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                       QueryTriggers triggers, std::vector<Collider*>& out);
  size_t OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                    const glm::quat& rotation, LayerMask mask, QueryTriggers triggers,
                    std::vector<Collider*>& out);
  /// Colliders the capsule between caps' centres `point0` and `point1` touches.
  size_t OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                        LayerMask mask, QueryTriggers triggers, std::vector<Collider*>& out);
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, LayerMask mask, QueryTriggers triggers);
  size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    LayerMask mask, QueryTriggers triggers, std::vector<RaycastHit>& out);
  /// Every collider the box touches on its way from one pose to the other: the hull of the box
  /// at both poses and, when it turns, at poses between them. A move without a turn sweeps
  /// exactly; equal poses give OverlapBox.
  size_t OverlapBoxSweep(const glm::vec3& halfExtents, const glm::vec3& fromCentre,
                         const glm::quat& fromRotation, const glm::vec3& toCentre,
                         const glm::quat& toRotation, LayerMask mask, QueryTriggers triggers,
                         std::vector<Collider*>& out);
  /// The first collider a capsule meets when it moves along `direction` (up to `maxDistance`);
  /// the hit's `distance` is how far it gets. `point0` and `point1` are its caps' centres. A
  /// collider it only leaves (already touching, moving away) is not a hit.
  std::optional<RaycastHit> CapsuleCast(const glm::vec3& point0, const glm::vec3& point1,
                                        float radius, const glm::vec3& direction, float maxDistance,
                                        LayerMask mask, QueryTriggers triggers);

  /// Counts for tests and tools.
  size_t BodyCount() const;
  size_t ColliderCount() const;
  /// Enabled joints, and those of them holding their bodies in the simulation now.
  size_t JointCount() const;
  size_t ActiveJointCount() const;

  struct Impl;

 private:
  friend struct detail::Access;
  std::unique_ptr<Impl> impl_;
};

// ---- Layers: one matrix shared by every world; all pairs collide until told otherwise. A
// change takes effect at the next step. Queries ignore the matrix (they take a mask).
void SetLayerCollision(int a, int b, bool collide);
bool LayersCollide(int a, int b);
/// Every pair collides again.
void ResetLayerCollisions();

// ---- The same queries on the running engine context's PhysicsWorld.
std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                     LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                  const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                  LayerMask mask = LayerMask::All(),
                                  QueryTriggers triggers = QueryTriggers::Collide);
/// True when any collider of `mask` overlaps the sphere (ground checks).
bool CheckSphere(const glm::vec3& centre, float radius, LayerMask mask = LayerMask::All(),
                 QueryTriggers triggers = QueryTriggers::Collide);
/// True when any collider of `mask` overlaps the capsule (is a standing body free here).
bool CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                  LayerMask mask = LayerMask::All(),
                  QueryTriggers triggers = QueryTriggers::Collide);
/// Nearest hit; `direction` need not be unit length.
std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                                  QueryTriggers triggers = QueryTriggers::Collide);
/// One hit per collider on the ray, nearest first.
std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                                   QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> OverlapBoxSweep(const glm::vec3& halfExtents, const glm::vec3& fromCentre,
                                       const glm::quat& fromRotation, const glm::vec3& toCentre,
                                       const glm::quat& toRotation,
                                       LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::Collide);
std::optional<RaycastHit> CapsuleCast(const glm::vec3& point0, const glm::vec3& point1,
                                      float radius, const glm::vec3& direction,
                                      float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::All(),
                                      QueryTriggers triggers = QueryTriggers::Collide);

}  // namespace physics
}  // namespace engine
