#pragma once
// The object side of the slicing service: split a scene object by a world plane, then build
// its lower and upper halves as new objects with static meshes, the source's materials plus the
// cut-face material on the cap, and the source's position, rotation and scale. The source is
// left untouched.

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/material.h"
#include "platform/core/mesh.h"
#include "platform/slicing/slicer.h"

namespace engine {
class Object;
}

namespace engine::slicing {

/// What a successful split hands back: the two half meshes and the source's materials.
struct SplitResult {
  std::shared_ptr<Mesh> lower;
  std::shared_ptr<Mesh> upper;
  std::vector<MaterialPtr> sourceMaterials;
  size_t sourceSubMeshCount = 0;
  /// The mesh that was cut and the plane in its space: localNormal . x = localOffset (the
  /// lower half is the side below), so a collider can derive the halves' hulls from its hull.
  std::shared_ptr<Mesh> sourceMesh;
  glm::vec3 localNormal{0.0f, 1.0f, 0.0f};
  float localOffset = 0.0f;
};

/// None when the object has no mesh (MeshFilter) or the plane misses it.
std::optional<SplitResult> SplitObject(const Object& source, const glm::vec3& planePoint,
                                       const glm::vec3& planeNormal);

/// A new root object (active, in the loaded scene) with the half's mesh and materials.
Object& CreateLowerHull(const SplitResult& result, const Object& source,
                        const MaterialPtr& cutMaterial);
Object& CreateUpperHull(const SplitResult& result, const Object& source,
                        const MaterialPtr& cutMaterial);

}  // namespace engine::slicing
