#pragma once
// A capsule collider.

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace engine {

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

}  // namespace engine
