#pragma once
// Cuts a static mesh in two along a plane and closes both cut faces.
//
// Everything is computed in the mesh's local space, so an object far from the origin cuts as
// cleanly as one near it. The halves keep the source's local space: give them the source's
// pose and they sit exactly where the source was.

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/material.h"
#include "platform/core/mesh.h"

namespace engine::slicing {

/// A cutting plane in world space. [Units: world units] `normal` need not be unit length but
/// must not be zero.
struct Plane {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// Where the mesh lies relative to the plane.
enum class PlaneSide {
  Below,     ///< Entirely on the side opposite to the normal (touching counts as below).
  Above,     ///< Entirely on the side the normal points to (touching counts as above).
  Crossing,  ///< The plane cuts the mesh: both halves are filled.
  None,      ///< Nothing to cut: empty mesh, or input refused (NaN, infinity, zero normal).
};

/// The two halves of a split, each a complete static mesh in the source's local space.
/// Sub-meshes: the source's sub-meshes in order, then one cap sub-mesh last (the cut-face
/// material slot; it may be empty when a half touches the plane only along a face).
/// Both halves always have normals and uvs (body uvs are zero when the source has none; the cap
/// gets planar uvs). Skin arrays are not carried: halves are static. Bounds are up to date.
/// Pass the same object to every Split: its vectors keep their capacity between calls.
struct SplitHalves {
  Mesh lower;  ///< The side opposite to the plane normal; its cap faces +normal.
  Mesh upper;  ///< The side the plane normal points to; its cap faces -normal.
  PlaneSide side = PlaneSide::None;
};

/// Splits meshes along planes. Owns the working buffers, so once it has seen a mesh of a given
/// size, later splits of meshes up to that size do no heap allocation. Not thread-safe: one
/// Slicer per thread.
class Slicer {
 public:
  Slicer();
  ~Slicer();
  Slicer(Slicer&&) noexcept;
  Slicer& operator=(Slicer&&) noexcept;
  Slicer(const Slicer&) = delete;
  Slicer& operator=(const Slicer&) = delete;

  /// Splits `source` (posed by `localToWorld`: position, rotation and scale) by `worldPlane`.
  /// Returns true and fills both halves of `out` when the plane crosses the mesh. Returns false
  /// when it does not (out.side says which side the mesh is on, both halves are emptied), when
  /// the mesh has no triangles (side None), or when any input is NaN or infinite or the normal
  /// is zero (side None, one log line). `source` is never modified. Bad geometry (zero-area
  /// triangles, duplicate vertices, open meshes) gets the best cap possible.
  bool Split(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
             SplitHalves& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Materials for a half: the source's slots, one per source sub-mesh (missing slots repeat the
/// last one, or `cutMaterial` when there are none), then `cutMaterial` for the cap slot.
std::vector<MaterialPtr> HalfMaterials(std::span<const MaterialPtr> sourceMaterials,
                                       size_t sourceSubMeshCount, const MaterialPtr& cutMaterial);

}  // namespace engine::slicing
