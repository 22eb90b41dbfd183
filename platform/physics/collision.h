#pragma once
// What a contact-begin hook receives. Transient: valid during the hook only, do not keep the
// pointers (keep a Ref instead).

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};
  /// Points from the other collider toward the receiver (the way the receiver is pushed out).
  glm::vec3 normal{0.0f};
  /// Negative when the shapes overlap. [Units: wu]
  float separation = 0.0f;
};

struct Collision {
  /// The other collider of the pair.
  Collider* collider = nullptr;
  /// The body the other collider belongs to, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The other side's velocity minus the receiver's, as they were when they met. [Units: wu/s]
  glm::vec3 relativeVelocity{0.0f};
  /// First contact point and its normal (same as contacts[0]).
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  std::vector<ContactPoint> contacts;

  /// The other collider's object.
  Object& GetObject() const;
};

}  // namespace engine
