#pragma once
// A capsule collider.

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  /// [Units: wu, local]
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center) {
    center_ = center;
    MarkShapeDirty();
  }
  /// [Limit: > 0] [Units: wu, local]
  float Radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
  }
  /// Total length including both caps; below 2 x radius the capsule is a sphere.
  /// [Limit: > 0] [Units: wu, local]
  float Height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    MarkShapeDirty();
  }
  /// Long axis: 0 = x, 1 = y, 2 = z.
  int Direction() const { return direction_; }
  void SetDirection(int direction) {
    direction_ = direction;
    MarkShapeDirty();
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
