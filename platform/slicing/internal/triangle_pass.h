#pragma once
// Second stage of a split: every source triangle goes to its half, crossing ones are clipped
// at vertices made once per cut edge (shared by both triangles beside it), and the edges the
// cap must close against are collected as segments between welded cap points. Internal to the
// slicer.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/slicing/internal/split_common.h"
#include "platform/slicing/internal/vertex_classifier.h"
#include "platform/slicing/slicer.h"

namespace engine::slicing::detail {

class TrianglePass {
 public:
  enum class Outcome { Crossing, AllBelow, AllAbove, Refused };

  /// Fills the halves' body sub-meshes and their added vertices; `sides` is the first stage's
  /// result for the same source (its on-plane maps and cut lists are updated here).
  Outcome Run(const Mesh& source, VertexClassifier& sides, SplitHalves& out);

  /// Cap points (welded by exact position) and the directed cap segments between them.
  std::vector<glm::vec3> capPositions;
  std::vector<Segment> segments;

 private:
  /// A body vertex made where the plane crosses a source edge, shared by both halves.
  struct Cut {
    uint32_t lower;
    uint32_t upper;
    uint32_t cap;    // cap point at the same position
    uint32_t below;  // source vertices at the edge's ends
    uint32_t above;
    uint32_t next;  // next cut of the same lower end, or kNone
  };
  /// One corner of a polygon clipped from a crossing triangle.
  struct Corner {
    uint32_t index;   // vertex index in the half
    uint32_t source;  // source vertex, or kNone for a cut point
    uint32_t cut;     // cut index when source is kNone
  };
  struct Outputs {
    uint32_t* lower;
    uint32_t* upper;
  };

  uint32_t LowerIndex(uint32_t v);
  uint32_t UpperIndex(uint32_t v);
  uint32_t CapPoint(const glm::vec3& p);
  /// The cut of the edge from `below` (a vertex below the plane) to `above`.
  uint32_t CutEdge(uint32_t below, uint32_t above);
  void AddOnPlaneEdge(uint32_t from, uint32_t to);
  // Returns the advanced write positions rather than taking them by reference, so the fast
  // loop keeps its pointers (and the triangle) in registers.
  Outputs SplitTriangle(const uint32_t* triangle, uint32_t* lowerOut, uint32_t* upperOut);
  void WriteAddedVertices(Mesh& lower, Mesh& upper);

  const Mesh* src_ = nullptr;
  VertexClassifier* sides_ = nullptr;

  StampedMap capPoints_;  // position bits -> cap point id
  std::vector<Cut> cuts_;
  std::vector<glm::vec3> cutPositions_;
  std::vector<glm::vec3> cutNormals_;
  std::vector<glm::vec2> cutUvs_;
  // Vertices each half gets after its copied ones, in index order: a source vertex on the
  // plane, or kCutRef | cut.
  uint32_t lowerBase_ = 0, upperBase_ = 0;
  std::vector<uint32_t> lowerAdded_;
  std::vector<uint32_t> upperAdded_;
  // Index output of the triangle loop; only ever grows.
  std::vector<uint32_t> lowerScratch_;
  std::vector<uint32_t> upperScratch_;
};

}  // namespace engine::slicing::detail
