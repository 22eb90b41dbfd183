#pragma once
// Triangulates the cut face: closed loops in the cut plane, projected to 2D, become triangles.
// Internal to the slicer; not part of the module's public API.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine::slicing::detail {

/// Turns loops of 2D points into triangles. Counter-clockwise loops are outlines, clockwise
/// ones are holes; each hole is bridged into the smallest outline that contains it, then every
/// outline is ear-clipped. Every loop point ends up in the triangles (collinear points give
/// zero-area triangles rather than T-junctions), so the cap shares each edge with the cut body.
/// Keeps its working buffers between calls.
class CapTriangulator {
 public:
  /// `points`: 2D position per point id. `loopPoints` holds each loop's point ids in order;
  /// loop i is [loopStarts[i], loopStarts[i + 1]). Appends counter-clockwise triangles (three
  /// point ids each) to `triangles`. Corners within `flatHeight` of the line through their
  /// neighbours count as in line. `keepSlivers`: the loops are the whole border of a closed
  /// body, so a sliver left flat by rounding stays (dropping it would open the half).
  void Triangulate(std::span<const glm::dvec2> points, std::span<const uint32_t> loopPoints,
                   std::span<const uint32_t> loopStarts, std::vector<uint32_t>& triangles,
                   double flatHeight = 0.0, bool keepSlivers = false);

 private:
  struct LoopInfo {
    double area = 0.0;
    glm::dvec2 min{0.0};
    glm::dvec2 max{0.0};
    int32_t parent = -1;  // outline that holds this hole, -1 for an outline
    bool reversed = false;
  };

  bool LoopContains(uint32_t outer, uint32_t hole) const;
  void AppendLoop(uint32_t loop, std::vector<uint32_t>& out) const;
  bool BridgeHole(uint32_t hole);
  bool JoinAtSharedPoint(uint32_t hole);
  void EarClip(std::vector<uint32_t>& triangles);
  void SetFlatCornersAside(uint32_t& remaining);
  void PutFlatCornersBack();
  void SplitAtPinches();
  void MendSlivers(std::vector<uint32_t>& triangles, size_t first);
  void DropTurnedOver(std::vector<uint32_t>& triangles, size_t first);

  std::span<const glm::dvec2> points_;
  std::span<const uint32_t> loopPoints_;
  std::span<const uint32_t> loopStarts_;

  std::vector<LoopInfo> loops_;
  std::vector<uint32_t> holes_;
  std::vector<uint32_t> polygon_;  // point ids of the outline being built, holes bridged in
  std::vector<uint32_t> scratch_;
  std::vector<uint32_t> prev_;
  std::vector<uint32_t> next_;
  std::vector<uint8_t> convex_;
  std::vector<uint32_t> reflex_;      // sorted by x
  std::vector<uint32_t> lateReflex_;  // turned reflex while clipping
  std::vector<uint32_t> pieces_;      // the polygon split at its pinches
  std::vector<uint32_t> pieceStarts_;
  std::vector<uint32_t> seenAt_;     // per point: where in the polygon it was last seen
  std::vector<uint32_t> seenStamp_;  // per point: pass that set seenAt_
  uint32_t stamp_ = 0;
  double flatHeight_ = 0.0;
  bool keepSlivers_ = false;

  /// A corner set aside before ear clipping, with its neighbours at the time.
  struct FlatCorner {
    uint32_t node, prev, next;
  };
  static constexpr uint32_t kNone32 = 0xffffffffu;
  std::vector<FlatCorner> flatCorners_;
  std::vector<uint8_t> setAside_;
  std::vector<uint32_t> work_;
  std::vector<uint32_t> outlineNext_;  // per node: the next corner left after setting aside
  std::vector<uint32_t> edgeOwner_;    // per node: the triangle on its outline edge
  std::vector<std::array<uint32_t, 3>> nodeTriangles_;  // by polygon node
};

}  // namespace engine::slicing::detail
