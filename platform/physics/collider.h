#pragma once
// Collider components. A collider with a Rigidbody on its object or on a parent belongs to
// that body (the nearest one up the hierarchy); the colliders of one body form one compound
// shape. A collider without a body is static level geometry. The object's world scale (lossy
// scale) applies to every shape, and changes to it or to the fields below are picked up at the
// next physics step or query.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/mesh_ptr.h"

namespace engine {

class MeshFilter;
class Rigidbody;
namespace physics {
class PhysicsWorld;
namespace detail {
struct ColliderRec;
struct Access;
}  // namespace detail
}  // namespace physics

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };

  /// A trigger takes no contacts; it reports OnTriggerEnter to both sides instead.
  bool isTrigger = false;

  Shape GetShape() const { return shape_; }
  /// The body this collider belongs to while it is in the physics world; null when static.
  Rigidbody* AttachedRigidbody() const;
  /// True while the collider takes part in physics (active, enabled and with a valid shape).
  bool InPhysicsWorld() const;
  /// Creation number; queries sort by it so that results are repeatable.
  uint64_t CreationIndex() const { return serial_; }
  /// The middle of the shape in world space: its `center`, or a mesh's bounds centre.
  glm::vec3 WorldCentre() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Shape shape);

 private:
  friend struct physics::detail::Access;
  Shape shape_;
  uint64_t serial_;
  physics::PhysicsWorld* world_ = nullptr;
  physics::detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  /// Box centre in the object's local space. [Units: wu, local]
  glm::vec3 center{0.0f};
  /// Full edge lengths in local space. [Limit: > 0] [Units: wu, local]
  glm::vec3 size{1.0f};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  glm::vec3 center{0.0f};
  /// Scaled by the largest axis of the object's scale. [Limit: > 0] [Units: wu, local]
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  glm::vec3 center{0.0f};
  /// [Limit: > 0] [Units: wu, local]
  float radius = 0.5f;
  /// Total length including both caps; below 2 x radius the capsule is a sphere.
  /// [Limit: > 0] [Units: wu, local]
  float height = 2.0f;
  /// Long axis: 0 = x, 1 = y, 2 = z.
  int direction = 1;
};

/// A mesh collider. Convex: a hull of the mesh's vertices (any vertex set works, a cut half
/// included), reduced to at most kMaxHullPoints points. Not convex: the exact triangles, for
/// static or kinematic level geometry only; on a dynamic body it falls back to the hull with a
/// warning.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Shape::Mesh) {}
  /// Bound on a hull's points. Every contact test walks them all, so debris stays cheap; the
  /// points are chosen so that the hull stays close to the full one in every direction.
  static constexpr int kMaxHullPoints = 24;
  bool convex = false;
  /// The mesh to collide with; when empty, the MeshFilter's mesh on the same object.
  MeshPtr sharedMesh;

  /// The mesh in use: `sharedMesh`, or else the MeshFilter's.
  const Mesh* ResolvedMesh() const;
  /// Number of points of the built hull (0 when not convex or not built). For tests and tools.
  int HullPointCount() const;

 private:
  friend struct physics::detail::Access;
  Ref<MeshFilter> filter_;
};

}  // namespace engine
