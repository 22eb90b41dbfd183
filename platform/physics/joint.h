#pragma once
// The base of the joints (hinge_joint.h, character_joint.h, fixed_joint.h). Joints tie the body
// on their own object to a connected body (ragdoll bones, hinged props).
// The joint's frame is `anchor`, `axis` and `secondaryAxis` in its object's local space; the
// connected body keeps the same frame where it was, relative to itself, when the joint first
// took part in physics (its rest pose: a figure's bind pose, a prop as placed). Angles count
// from that rest pose, in degrees, as the own body turns against the connected one.
//
// A joint acts while both bodies are in the physics world and at least one is dynamic; it goes
// out of the world with either body (disabled, destroyed, cut) and comes back with it. Jointed
// bodies do not collide with each other unless `enableCollision` is set.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace physics {
class PhysicsWorld;
namespace detail {
struct JointRec;
struct Access;
}  // namespace detail
}  // namespace physics

class Joint : public Component {
 public:
  enum class Kind { Hinge, Character, Fixed };

  /// The other body. The joint's own object must have a Rigidbody too.
  Ref<Rigidbody> connectedBody;
  /// The pivot in this object's local space. [Units: wu, local]
  glm::vec3 anchor{0.0f};
  /// Hinge: the axis it turns about. Character joint: the twist axis (along the bone). Local.
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  /// Character joint: the axis of the first swing (perpendicular to `axis`). Local.
  glm::vec3 secondaryAxis{0.0f, 0.0f, 1.0f};
  /// The two bodies collide with each other.
  bool enableCollision = false;

  Kind GetKind() const { return kind_; }
  /// True while the joint holds its bodies together in the simulation.
  bool InPhysicsWorld() const;
  /// What content got wrong (empty when nothing): the field and what it must be.
  struct Problem {
    const char* field = nullptr;
    std::string expected;
  };
  Problem Check() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Joint(Kind kind) : kind_(kind) {}

 private:
  friend struct physics::detail::Access;
  Kind kind_;
  physics::PhysicsWorld* world_ = nullptr;
  physics::detail::JointRec* rec_ = nullptr;
  // The own object's pose in the connected object's frame at rest, kept for the joint's life.
  const Rigidbody* restFor_ = nullptr;
  glm::vec3 restPos_{0.0f};
  glm::quat restRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
