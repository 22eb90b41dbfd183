#pragma once
// Between loop building and triangulation. The cut face is the part of the plane the loops wind
// around a nonzero number of times: where loops cross (a limb posed through the body) or one
// lies inside another that turns the same way, they are rewritten as the border of that
// region, split at the crossings, each piece turned so the region is on its left. Internal to
// the slicer.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/slicing/internal/loop_builder.h"
#include "platform/slicing/internal/split_common.h"

namespace engine::slicing::detail {

class CapWinding {
 public:
  /// False when every loop already bounds the region once (the usual case): nothing is
  /// written. Otherwise `loops` holds the border; if crossings were found, their points are
  /// appended to `points2d` and `positions` holds every cap point's position.
  /// `flatHeight`: how far from a line a point may be and still count as on it (rounding).
  bool Resolve(const LoopBuilder& in, std::vector<glm::dvec2>& points2d,
               std::span<const glm::vec3> points3d, double flatHeight);

  LoopBuilder loops;
  std::vector<glm::vec3> positions;
  bool addedPoints = false;

 private:
  struct Edge {
    uint32_t before;  // the loop's point before `from`
    uint32_t from;
    uint32_t to;
    uint32_t after;  // and after `to`
  };
  struct Hit {
    uint32_t edge;
    double t;  // along the edge
    uint32_t point;
  };

  bool ConvexOnce(std::span<const uint32_t> loop) const;
  bool CrossAtSharedPoints(const LoopBuilder& in);
  bool FindCrossings(std::vector<glm::dvec2>& points2d, std::span<const glm::vec3> points3d);
  bool ResolveNested(const LoopBuilder& in);
  void ResolveCrossings();
  int RightWinding(uint32_t from, uint32_t to) const;

  std::span<const glm::dvec2> points_;
  std::vector<Edge> edges_;
  struct EdgeBox {
    glm::dvec2 lo, hi;  // the edge's bounds, widened by the rounding height
    uint32_t edge;
  };
  std::vector<EdgeBox> boxes_;  // by lo.x
  std::vector<Hit> hits_;       // splits of edges: crossings and touching points
  std::vector<Hit> crossings_;  // one per crossing point, on its first edge
  std::vector<Segment> pieces_;
  std::vector<uint32_t> order_;
  double height_ = 0.0;
  bool crossedAtPoint_ = false;
  std::vector<uint32_t> seenAt_;  // per point: where in the loops it was first met
  std::vector<uint32_t> seenStamp_;
  uint32_t stamp_ = 0;
  std::vector<Segment> border_;
  std::vector<int> loopTurn_;
  std::vector<int> outsideWinding_;
  std::vector<glm::dvec2> added_;
  std::vector<glm::dvec2> lo_;
  std::vector<glm::dvec2> hi_;
};

}  // namespace engine::slicing::detail
