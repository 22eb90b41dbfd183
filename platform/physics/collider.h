#pragma once
// Collider components. A collider with a Rigidbody on its object or on a parent belongs to
// that body (the nearest one up the hierarchy); the colliders of one body form one compound
// shape. A collider without a body is static level geometry. The object's world scale (lossy
// scale) applies to every shape, and changes to it or to the fields (set through the setters)
// are picked up at the next physics step or query.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/bounds.h"
#include "platform/core/component.h"

namespace engine {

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
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  Shape GetShape() const { return shape_; }
  /// The body this collider belongs to while it is in the physics world; null when static.
  Rigidbody* AttachedRigidbody() const;
  /// True while the collider takes part in physics (active, enabled and with a valid shape).
  bool InPhysicsWorld() const;
  /// Creation number; queries sort by it so that results are repeatable.
  uint64_t CreationIndex() const { return serial_; }
  /// The middle of the shape in world space: its `center`, or a mesh's bounds centre.
  glm::vec3 WorldCentre() const;
  /// World-space box around the shape as the object's transform places it (a box around the
  /// transformed local box, so a turned shape gets a loose fit). A mesh without vertices gives
  /// an empty box at its centre.
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Shape shape);
  /// A shape field changed: the next physics query or step rebuilds the shape. The fields are
  /// behind setters so that queries need not read every collider's fields to find a change.
  void MarkShapeDirty();

 private:
  friend struct physics::detail::Access;
  bool isTrigger_ = false;
  Shape shape_;
  uint64_t serial_;
  physics::PhysicsWorld* world_ = nullptr;
  physics::detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
