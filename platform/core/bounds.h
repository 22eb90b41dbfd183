#pragma once
// An axis-aligned box, for headers that pass one without needing the whole mesh.

#include <glm/glm.hpp>

namespace engine {

/// Axis-aligned box in the mesh's local space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

}  // namespace engine
