/*
 * Turns a bag of directed segments into loops in one call. Connectivity comes from point indices
 * alone; positions matter only when open chains are joined by distance. Segments are grouped by
 * start point, opposite pairs are cancelled, walks then use up the survivors, and whatever a walk
 * cannot close is joined at the end. Cancelling must come before the incoming counts, which pick
 * the chain starts.
 */
#include "platform/slicing/internal/loop_builder.h"

namespace engine::slicing::detail {

// Every segment end must be a valid index into `points`; nothing here checks it.
void LoopBuilder::Build(std::span<const Segment> segments, std::span<const glm::vec3> points) {
  loopPoints.clear();
  loopStarts.clear();
  loopStarts.push_back(0);
  joinedChains = false;
  uint32_t pointCount = static_cast<uint32_t>(points.size());
  uint32_t segCount = static_cast<uint32_t>(segments.size());
  if (segCount == 0) return;

  // Starts 0, 2, 0 over three points give offsets 0, 2, 2, 3: point 0 owns slots 0 and 1, point 1
  // none, point 2 slot 2.
  outStart_.assign(pointCount + 1, 0);
  for (const Segment& s : segments) ++outStart_[s.from + 1];
  for (uint32_t i = 0; i < pointCount; ++i) outStart_[i + 1] += outStart_[i];
  outSegments_.resize(segCount);
  path_.assign(outStart_.begin(), outStart_.end() - 1);  // fill cursor per point
  for (uint32_t s = 0; s < segCount; ++s) outSegments_[path_[segments[s].from]++] = s;

  segmentAlive_.assign(segCount, 1);
  for (uint32_t s = 0; s < segCount; ++s) {
    const Segment& seg = segments[s];
    if (!segmentAlive_[s]) continue;
    if (seg.from == seg.to) {
      segmentAlive_[s] = 0;
      continue;
    }
    // Cancels one for one: A-B, A-B, B-A leaves a single A-B. No opposite pair survives, so a
    // closed walk has at least three points.
    for (uint32_t k = outStart_[seg.to]; k < outStart_[seg.to + 1]; ++k) {
      uint32_t o = outSegments_[k];
      if (segmentAlive_[o] && segments[o].to == seg.from) {
        segmentAlive_[s] = 0;
        segmentAlive_[o] = 0;
        break;
      }
    }
  }
  inCount_.assign(pointCount, 0);
  for (uint32_t s = 0; s < segCount; ++s) {
    if (segmentAlive_[s]) ++inCount_[segments[s].to];
  }

  chainPoints_.clear();
  chainStarts_.clear();
  pathPos_.assign(pointCount, kNone);
  path_.clear();
  auto nextSegment = [this](uint32_t point) {
    for (uint32_t k = outStart_[point]; k < outStart_[point + 1]; ++k) {
      if (segmentAlive_[outSegments_[k]]) return outSegments_[k];
    }
    return kNone;
  };
  auto walk = [&](uint32_t start) {
    path_.clear();
    path_.push_back(start);
    pathPos_[start] = 0;
    for (;;) {
      uint32_t s = nextSegment(path_.back());
      if (s == kNone) break;
      segmentAlive_[s] = 0;
      --inCount_[segments[s].to];
      uint32_t to = segments[s].to;
      uint32_t at = pathPos_[to];
      if (at == kNone) {
        pathPos_[to] = static_cast<uint32_t>(path_.size());
        path_.push_back(to);
        continue;
      }
      // With path 0, 1, 2, 3 and a step back to 1, the loop is 1, 2, 3 and the walk goes on from
      // 1, which keeps its path position.
      for (size_t k = at; k < path_.size(); ++k) {
        loopPoints.push_back(path_[k]);
        if (k > at) pathPos_[path_[k]] = kNone;
      }
      loopStarts.push_back(static_cast<uint32_t>(loopPoints.size()));
      path_.resize(at + 1);
    }
    if (path_.size() > 1) {
      chainStarts_.push_back(static_cast<uint32_t>(chainPoints_.size()));
      chainPoints_.insert(chainPoints_.end(), path_.begin(), path_.end());
    }
    for (uint32_t p : path_) pathPos_[p] = kNone;
  };
  // Chain starts first, so an open chain is walked whole rather than from its middle.
  for (uint32_t p = 0; p < pointCount; ++p) {
    while (inCount_[p] == 0 && nextSegment(p) != kNone) walk(p);
  }
  // Slots keep input order and earlier segments are used up, so the walk's first step is `s`
  // itself.
  for (uint32_t s = 0; s < segCount; ++s) {
    if (segmentAlive_[s]) walk(segments[s].from);
  }
  if (chainStarts_.empty()) return;
  joinedChains = true;

  uint32_t chainCount = static_cast<uint32_t>(chainStarts_.size());
  chainStarts_.push_back(static_cast<uint32_t>(chainPoints_.size()));
  chainUsed_.assign(chainCount, 0);
  for (uint32_t c = 0; c < chainCount; ++c) {
    if (chainUsed_[c]) continue;
    chainUsed_[c] = 1;
    uint32_t current = c;
    uint32_t first = chainPoints_[chainStarts_[c]];
    for (;;) {
      for (uint32_t k = chainStarts_[current]; k < chainStarts_[current + 1]; ++k) {
        // Skips a joined chain's first point when the previous chain ended on it.
        if (k > chainStarts_[current] || current == c || chainPoints_[k] != loopPoints.back()) {
          loopPoints.push_back(chainPoints_[k]);
        }
      }
      const glm::vec3& end = points[loopPoints.back()];
      float closeDist = glm::distance(end, points[first]);
      uint32_t best = kNone;
      float bestDist = closeDist;
      for (uint32_t o = 0; o < chainCount; ++o) {
        if (chainUsed_[o]) continue;
        float d = glm::distance(end, points[chainPoints_[chainStarts_[o]]]);
        // Strictly nearer, so on a tie the loop closes instead of taking another chain.
        if (d < bestDist) {
          bestDist = d;
          best = o;
        }
      }
      if (best == kNone) break;
      chainUsed_[best] = 1;
      current = best;
    }
    if (loopPoints.back() == first && loopPoints.size() > loopStarts.back() + 1) {
      loopPoints.pop_back();
    }
    // Too few points for an area: dropped, and the next loop starts at the same offset.
    if (loopPoints.size() - loopStarts.back() < 3) {
      loopPoints.resize(loopStarts.back());
      continue;
    }
    loopStarts.push_back(static_cast<uint32_t>(loopPoints.size()));
  }
}

}  // namespace engine::slicing::detail
