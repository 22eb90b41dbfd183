#pragma once
// A box collider.

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  /// Box centre in the object's local space. [Units: wu, local]
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center) {
    center_ = center;
    MarkShapeDirty();
  }
  /// Full edge lengths in local space. [Limit: > 0] [Units: wu, local]
  glm::vec3 Size() const { return size_; }
  void SetSize(glm::vec3 size) {
    size_ = size;
    MarkShapeDirty();
  }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace engine
