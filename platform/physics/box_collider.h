#pragma once
// A box collider.

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  /// Box centre in the object's local space. [Units: wu, local]
  glm::vec3 center{0.0f};
  /// Full edge lengths in local space. [Limit: > 0] [Units: wu, local]
  glm::vec3 size{1.0f};
};

}  // namespace engine
