#pragma once
// First stage of a split: the plane in the mesh's local space, each source vertex's side, and
// the copy of every vertex that lies strictly on one side into its half. Internal to the slicer.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/slicing/slicer.h"

namespace engine::slicing::detail {

/// The cutting plane in the mesh's local space: n . x = offset, n unit length.
struct LocalPlane {
  glm::dvec3 normalD{0.0};
  double offsetD = 0.0;
  glm::vec3 normal{0.0f};
  float offset = 0.0f;

  /// False when the pose flattens the mesh or the normal is zero.
  bool From(const glm::mat4& localToWorld, const Plane& worldPlane);
};

class VertexClassifier {
 public:
  enum class Outcome { Crossing, AllBelow, AllAbove, Refused };

  /// Classifies and copies; `out`'s halves get the strictly-sided vertices (positions, normals,
  /// uvs) in source order. Refusals (non-finite input, too many vertices) log one line.
  Outcome Run(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
              SplitHalves& out);

  LocalPlane plane;
  bool hasNormals = false;
  bool hasUvs = false;
  Bounds meshBounds;   // the source's, for the cap's uv scale and origin
  Bounds lowerBounds;  // of the copied vertices; later stages grow them
  Bounds upperBounds;
  uint32_t below = 0;  // vertices copied to each half
  uint32_t above = 0;

  // Per source vertex.
  std::vector<float> dist;
  std::vector<uint32_t> code;  // side tag | index in the half (see kSideShift)
  // Index in each half of a vertex on the plane, given on first use by the triangle pass;
  // only those entries are kept up to date.
  std::vector<uint32_t> lowerMap;
  std::vector<uint32_t> upperMap;
  // Per source vertex below the plane: its first cut edge (a list the triangle pass keeps).
  // Set with the vertex copy, so it needs no clearing of its own.
  std::vector<uint32_t> firstCut;
};

}  // namespace engine::slicing::detail
