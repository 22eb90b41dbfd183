#pragma once
// A sphere collider.

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  /// [Units: wu, local]
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center) {
    center_ = center;
    MarkShapeDirty();
  }
  /// Scaled by the largest axis of the object's scale. [Limit: > 0] [Units: wu, local]
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
