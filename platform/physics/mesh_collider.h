#pragma once
// A mesh collider, convex hull or exact triangles.

#include "platform/core/handle.h"
#include "platform/core/mesh_ptr.h"
#include "platform/physics/collider.h"

namespace engine {

class MeshFilter;

/// A mesh collider. Convex: a hull of the mesh's vertices (any vertex set works, a cut half
/// included), reduced to at most kMaxHullPoints points. Not convex: the exact triangles, for
/// static or kinematic level geometry only; on a dynamic body it falls back to the hull with a
/// warning.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Shape::Mesh) {}
  /// Bound on a hull's points. Every contact test walks them all, so debris stays cheap; the
  /// points are chosen so that the hull stays close to the full one in every direction.
  static constexpr int kMaxHullPoints = 24;
  bool convex = false;
  /// The mesh to collide with; when empty, the MeshFilter's mesh on the same object.
  MeshPtr sharedMesh;

  /// The mesh in use: `sharedMesh`, or else the MeshFilter's.
  const Mesh* ResolvedMesh() const;
  /// Number of points of the built hull (0 when not convex or not built). For tests and tools.
  int HullPointCount() const;

 private:
  friend struct physics::detail::Access;
  Ref<MeshFilter> filter_;
};

}  // namespace engine
