#pragma once
// A sphere collider.

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  glm::vec3 center{0.0f};
  /// Scaled by the largest axis of the object's scale. [Limit: > 0] [Units: wu, local]
  float radius = 0.5f;
};

}  // namespace engine
