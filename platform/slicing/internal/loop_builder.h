#pragma once
// Third stage of a split: the cap segments chained into closed loops of cap points. Internal to
// the slicer.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/slicing/internal/split_common.h"

namespace engine::slicing::detail {

class LoopBuilder {
 public:
  /// Opposite segments cancel (an edge in the plane with lower triangles on both sides is
  /// inside the half, not on its border). A walk that comes back to a point already on its
  /// path closes a loop there, so every loop is simple even where loops touch. Open chains
  /// (open meshes) are joined end to nearest start, then closed.
  void Build(std::span<const Segment> segments, std::span<const glm::vec3> points);

  /// Loop i is loopPoints[loopStarts[i], loopStarts[i + 1]); loopStarts begins with 0.
  std::vector<uint32_t> loopPoints;
  std::vector<uint32_t> loopStarts;
  /// Some loop was joined from open chains: the mesh is open along the plane.
  bool joinedChains = false;

 private:
  std::vector<uint32_t> outStart_;
  std::vector<uint32_t> outSegments_;
  std::vector<uint32_t> inCount_;
  std::vector<uint8_t> segmentAlive_;
  std::vector<uint32_t> pathPos_;
  std::vector<uint32_t> path_;
  std::vector<uint32_t> chainPoints_;
  std::vector<uint32_t> chainStarts_;
  std::vector<uint8_t> chainUsed_;
};

}  // namespace engine::slicing::detail
