#include "platform/slicing/internal/cap_triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::slicing::detail {
namespace {

/// Twice the signed area of (o, a, b): > 0 when counter-clockwise.
double Cross(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Cross(const glm::dvec2& a, const glm::dvec2& b) { return a.x * b.y - a.y * b.x; }

/// Inside or on the border of a counter-clockwise triangle.
bool InTriangle(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b,
                const glm::dvec2& c) {
  return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

/// Same, for a triangle of either winding.
bool InTriangleAnyWinding(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b,
                          const glm::dvec2& c) {
  double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool hasNeg = d1 < 0.0 || d2 < 0.0 || d3 < 0.0;
  bool hasPos = d1 > 0.0 || d2 > 0.0 || d3 > 0.0;
  return !(hasNeg && hasPos);
}

/// True when direction `d` from vertex `v` points into the polygon's inside, for a
/// counter-clockwise polygon with neighbours `a` (before) and `b` (after).
bool InWedge(const glm::dvec2& a, const glm::dvec2& v, const glm::dvec2& b, const glm::dvec2& d) {
  glm::dvec2 toA = a - v, toB = b - v;
  if (Cross(a, v, b) > 0.0) return Cross(toB, d) >= 0.0 && Cross(d, toA) >= 0.0;
  return !(Cross(toA, d) > 0.0 && Cross(d, toB) > 0.0);
}

/// In line up to rounding: the height of b over a-c is a tiny fraction of the sides at b, or
/// within `height` (what float positions can tell apart) of the line.
inline bool Flat(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c, double height) {
  const glm::dvec2 ba = a - b, bc = c - b;
  const double cross = std::abs(Cross(ba, bc)), sides = glm::dot(ba, ba) + glm::dot(bc, bc);
  // (|ba| + |bc|)^2 <= 2 * sides: no square roots on the common path.
  return cross <= 1e-9 * sides || cross * cross <= 2.0 * height * height * sides;
}

enum class Where { Outside, Inside, Border };

Where PointInLoop(const glm::dvec2& p, std::span<const glm::dvec2> points,
                  std::span<const uint32_t> loop) {
  bool inside = false;
  size_t n = loop.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::dvec2& a = points[loop[j]];
    const glm::dvec2& b = points[loop[i]];
    if (Cross(a, b, p) == 0.0 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
        p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y)) {
      return Where::Border;
    }
    if ((a.y > p.y) != (b.y > p.y)) {
      double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside ? Where::Inside : Where::Outside;
}

}  // namespace

void CapTriangulator::Triangulate(std::span<const glm::dvec2> points,
                                  std::span<const uint32_t> loopPoints,
                                  std::span<const uint32_t> loopStarts,
                                  std::vector<uint32_t>& triangles, double flatHeight,
                                  bool keepSlivers) {
  if (loopStarts.size() < 2) return;
  points_ = points;
  flatHeight_ = flatHeight;
  keepSlivers_ = keepSlivers;
  loopPoints_ = loopPoints;
  loopStarts_ = loopStarts;
  size_t loopCount = loopStarts.size() - 1;

  loops_.resize(loopCount);
  if (seenAt_.size() < points.size()) seenAt_.resize(points.size());
  if (seenStamp_.size() < points.size()) seenStamp_.resize(points.size(), 0);
  for (size_t l = 0; l < loopCount; ++l) {
    LoopInfo& info = loops_[l];
    info = LoopInfo{};
    std::span<const uint32_t> loop =
        loopPoints.subspan(loopStarts[l], loopStarts[l + 1] - loopStarts[l]);
    if (loop.empty()) continue;
    info.min = info.max = points[loop[0]];
    double area = 0.0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
      const glm::dvec2& a = points[loop[j]];
      const glm::dvec2& b = points[loop[i]];
      area += Cross(a, b);
      info.min = glm::min(info.min, b);
      info.max = glm::max(info.max, b);
    }
    info.area = 0.5 * area;
  }

  // A hole belongs to the smallest outline around it. A clockwise loop that no outline holds
  // comes from a mesh wound the wrong way: fill it rather than drop it.
  holes_.clear();
  for (size_t h = 0; h < loopCount; ++h) {
    if (loops_[h].area >= 0.0) continue;
    int32_t best = -1;
    double bestArea = std::numeric_limits<double>::infinity();
    for (size_t o = 0; o < loopCount; ++o) {
      const LoopInfo& outer = loops_[o];
      if (outer.area < 0.0 || outer.area >= bestArea) continue;
      if (glm::any(glm::lessThan(loops_[h].min, outer.min)) ||
          glm::any(glm::greaterThan(loops_[h].max, outer.max))) {
        continue;
      }
      if (LoopContains(static_cast<uint32_t>(o), static_cast<uint32_t>(h))) {
        best = static_cast<int32_t>(o);
        bestArea = outer.area;
      }
    }
    loops_[h].parent = best;
    if (best < 0) loops_[h].reversed = true;
  }

  for (size_t o = 0; o < loopCount; ++o) {
    const LoopInfo& outer = loops_[o];
    if (outer.area < 0.0 && !outer.reversed) continue;
    if (loopStarts[o + 1] - loopStarts[o] < 3) continue;
    polygon_.clear();
    AppendLoop(static_cast<uint32_t>(o), polygon_);
    holes_.clear();
    for (size_t h = 0; h < loopCount; ++h) {
      if (loops_[h].parent == static_cast<int32_t>(o)) holes_.push_back(static_cast<uint32_t>(h));
    }
    // Rightmost hole first, so every bridge runs right of the holes still to come.
    std::sort(holes_.begin(), holes_.end(),
              [this](uint32_t a, uint32_t b) { return loops_[a].max.x > loops_[b].max.x; });
    for (uint32_t h : holes_) BridgeHole(h);
    const size_t first = triangles.size();
    SplitAtPinches();
    for (size_t piece = 0; piece + 1 < pieceStarts_.size(); ++piece) {
      polygon_.assign(pieces_.begin() + pieceStarts_[piece],
                      pieces_.begin() + pieceStarts_[piece + 1]);
      EarClip(triangles);
    }
    MendSlivers(triangles, first);
    DropTurnedOver(triangles, first);
  }
}

// Last guard: a triangle that faces the wrong way would show as a flipped patch. Ear clipping a
// simple outline never makes one, but an open mesh's joined outline (its ends a rounding step
// apart at a seam, or a loop with no inside, as a lone fin gives) or rounding at a pinch can
// leave no clean ear; the patch is then left open rather than turned over. Slivers still flat
// after mending cover nothing and go too, unless the outline is the closed border of a closed
// body: there a sliver turned by rounding keeps the half closed, where dropping it would not.
void CapTriangulator::DropTurnedOver(std::vector<uint32_t>& triangles, size_t first) {
  for (size_t t = first; t + 2 < triangles.size();) {
    const uint32_t* v = triangles.data() + t;
    const glm::dvec2 &a = points_[v[0]], &b = points_[v[1]], &c = points_[v[2]];
    const bool flat = Flat(a, b, c, flatHeight_);
    if ((Cross(a, b, c) < 0.0 && !flat) || (flat && !keepSlivers_)) {
      std::copy(triangles.end() - 3, triangles.end(), triangles.begin() + t);
      triangles.resize(triangles.size() - 3);
      continue;
    }
    t += 3;
  }
}

// A hole that touches its outline at two points, or an outline that touches itself, leaves a
// point twice in the polygon with a region of its own on each side: ear clipping across such a
// pinch folds triangles over it, so each side is clipped on its own. Bridge copies are no
// pinch: the part between them is the hole, which has negative area.
void CapTriangulator::SplitAtPinches() {
  pieces_.clear();
  pieceStarts_.clear();
  pieceStarts_.push_back(0);
  bool split = true;
  while (split) {
    split = false;
    const uint32_t stamp = ++stamp_;
    const size_t n = polygon_.size();
    for (size_t i = 0; i < n && !split; ++i) {
      const uint32_t id = polygon_[i];
      if (seenStamp_[id] != stamp) {
        seenStamp_[id] = stamp;
        seenAt_[id] = static_cast<uint32_t>(i);
        continue;
      }
      const size_t k = seenAt_[id];
      double inner = 0.0, outer = 0.0;
      for (size_t a = k; a < i; ++a) {
        inner += Cross(points_[polygon_[a]], points_[polygon_[a + 1 < i ? a + 1 : k]]);
      }
      for (size_t a = 0; a < n; ++a) {
        if (a >= k && a < i) continue;
        size_t b = (a + 1) % n;
        if (b == k) b = i;
        outer += Cross(points_[polygon_[a]], points_[polygon_[b]]);
      }
      if (inner > 0.0 && outer > 0.0) {
        const uint32_t start = pieceStarts_.back();
        pieces_.insert(pieces_.end(), polygon_.begin() + k, polygon_.begin() + i);
        if (pieces_.size() - start < 3)
          pieces_.resize(start);
        else
          pieceStarts_.push_back(static_cast<uint32_t>(pieces_.size()));
        polygon_.erase(polygon_.begin() + k, polygon_.begin() + i);
        split = true;
      } else {
        seenAt_[id] = static_cast<uint32_t>(i);
      }
    }
  }
  if (polygon_.size() >= 3) {
    pieces_.insert(pieces_.end(), polygon_.begin(), polygon_.end());
    pieceStarts_.push_back(static_cast<uint32_t>(pieces_.size()));
  }
}

// Points kept in line along the outline (so the cap meets the body edge for edge) leave
// zero-area triangles where ear clipping runs out of other corners. Each one's long edge is
// shared with a triangle whose far corner is off the line: flipping that edge gives two
// triangles with area, facing the same way. Triangles that use one point twice cover nothing
// and are dropped.
void CapTriangulator::MendSlivers(std::vector<uint32_t>& triangles, size_t first) {
  for (size_t t = first; t + 2 < triangles.size();) {
    uint32_t* v = triangles.data() + t;
    if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
      std::copy(triangles.end() - 3, triangles.end(), v);
      triangles.resize(triangles.size() - 3);
      continue;
    }
    t += 3;
  }
  for (int pass = 0; pass < 8; ++pass) {
    bool changed = false, left = false;
    for (size_t t = first; t + 2 < triangles.size(); t += 3) {
      uint32_t* v = triangles.data() + t;
      if (!Flat(points_[v[0]], points_[v[1]], points_[v[2]], flatHeight_)) continue;
      // The corner between the other two: its opposite edge is the long one.
      int mid = 0;
      for (int k = 0; k < 3; ++k) {
        const glm::dvec2 &p = points_[v[k]], &a = points_[v[(k + 1) % 3]],
                         &b = points_[v[(k + 2) % 3]];
        if (glm::dot(a - p, b - p) <= 0.0) {
          mid = k;
          break;
        }
      }
      const uint32_t p = v[mid], a = v[(mid + 1) % 3], b = v[(mid + 2) % 3];
      bool flipped = false;
      for (size_t u = first; u + 2 < triangles.size() && !flipped; u += 3) {
        if (u == t) continue;
        uint32_t* w = triangles.data() + u;
        for (int k = 0; k < 3; ++k) {
          if (w[k] != b || w[(k + 1) % 3] != a) continue;
          const uint32_t q = w[(k + 2) % 3];
          if (Cross(points_[b], points_[a], points_[q]) <= 0.0) break;
          // (a, b) becomes (p, q): (p, a... ) keep the winding of the neighbour, b -> a -> q.
          w[0] = b;
          w[1] = p;
          w[2] = q;
          v[0] = p;
          v[1] = a;
          v[2] = q;
          flipped = true;
          break;
        }
      }
      changed |= flipped;
      left |= !flipped;
    }
    if (!changed || !left) break;
  }
}

bool CapTriangulator::LoopContains(uint32_t outer, uint32_t hole) const {
  std::span<const uint32_t> outerLoop =
      loopPoints_.subspan(loopStarts_[outer], loopStarts_[outer + 1] - loopStarts_[outer]);
  for (uint32_t i = loopStarts_[hole]; i < loopStarts_[hole + 1]; ++i) {
    Where w = PointInLoop(points_[loopPoints_[i]], points_, outerLoop);
    if (w != Where::Border) return w == Where::Inside;
  }
  return true;  // every point on the outline: the hole traces it, so treat it as inside
}

void CapTriangulator::AppendLoop(uint32_t loop, std::vector<uint32_t>& out) const {
  uint32_t begin = loopStarts_[loop], end = loopStarts_[loop + 1];
  if (loops_[loop].reversed) {
    for (uint32_t i = end; i > begin; --i) out.push_back(loopPoints_[i - 1]);
  } else {
    for (uint32_t i = begin; i < end; ++i) out.push_back(loopPoints_[i]);
  }
}

// Joins a hole to the outline through a pair of opposite edges from the hole's rightmost point
// to an outline vertex it can see (cast a ray to +x, take the nearest edge it hits, then the
// reflex vertex nearest in angle if one blocks the view).
bool CapTriangulator::BridgeHole(uint32_t hole) {
  uint32_t begin = loopStarts_[hole], end = loopStarts_[hole + 1];
  uint32_t count = end - begin;
  if (count < 3) return false;
  uint32_t m = begin;
  for (uint32_t i = begin + 1; i < end; ++i) {
    const glm::dvec2& p = points_[loopPoints_[i]];
    const glm::dvec2& best = points_[loopPoints_[m]];
    if (p.x > best.x || (p.x == best.x && p.y < best.y)) m = i;
  }
  const glm::dvec2 mp = points_[loopPoints_[m]];
  if (JoinAtSharedPoint(hole)) return true;

  size_t n = polygon_.size();
  size_t edge = n;
  double bestX = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < n; ++i) {
    const glm::dvec2& a = points_[polygon_[i]];
    const glm::dvec2& b = points_[polygon_[(i + 1) % n]];
    if (a.y == b.y || a.y > mp.y || b.y < mp.y) continue;  // only upward edges spanning the ray
    double x = a.x + (mp.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x < mp.x || x >= bestX) continue;
    bestX = x;
    edge = i;
  }
  if (edge == n) return false;

  size_t next = (edge + 1) % n;
  const glm::dvec2 hit(bestX, mp.y);
  size_t target;
  if (points_[polygon_[edge]] == hit) {
    target = edge;
  } else if (points_[polygon_[next]] == hit) {
    target = next;
  } else {
    target = points_[polygon_[edge]].x > points_[polygon_[next]].x ? edge : next;
    // A reflex vertex inside the triangle (hole point, hit, target) hides the target; the one
    // closest in angle to the ray is visible.
    const glm::dvec2 tp = points_[polygon_[target]];
    double bestCos = -2.0, bestDist = std::numeric_limits<double>::infinity();
    size_t blocker = n;
    for (size_t j = 0; j < n; ++j) {
      const glm::dvec2& r = points_[polygon_[j]];
      if (r == tp) continue;
      const glm::dvec2& before = points_[polygon_[(j + n - 1) % n]];
      const glm::dvec2& after = points_[polygon_[(j + 1) % n]];
      if (Cross(before, r, after) > 0.0) continue;
      if (!InTriangleAnyWinding(r, mp, hit, tp)) continue;
      glm::dvec2 d = r - mp;
      double dist = glm::length(d);
      if (dist == 0.0) continue;
      double c = d.x / dist;
      if (c > bestCos || (c == bestCos && dist < bestDist)) {
        bestCos = c;
        bestDist = dist;
        blocker = j;
      }
    }
    if (blocker != n) target = blocker;
  }

  // The target may appear more than once (an earlier bridge); take the copy whose inside
  // angle the bridge enters.
  const glm::dvec2 tp = points_[polygon_[target]];
  for (size_t j = 0; j < n; ++j) {
    if (polygon_[j] != polygon_[target]) continue;
    const glm::dvec2& before = points_[polygon_[(j + n - 1) % n]];
    const glm::dvec2& after = points_[polygon_[(j + 1) % n]];
    if (InWedge(before, tp, after, mp - tp)) {
      target = j;
      break;
    }
  }

  scratch_.clear();
  scratch_.insert(scratch_.end(), polygon_.begin(), polygon_.begin() + target + 1);
  for (uint32_t k = 0; k <= count; ++k)
    scratch_.push_back(loopPoints_[begin + (m - begin + k) % count]);
  scratch_.insert(scratch_.end(), polygon_.begin() + target, polygon_.end());
  polygon_.assign(scratch_.begin(), scratch_.end());  // not swap: each keeps its own capacity
  return true;
}

// A hole that touches its outline (a face in the plane reaching the section's edge) is joined
// at the shared point itself: a bridge from elsewhere would leave that point pinched and zero-
// length bridges repeat a point in one triangle.
bool CapTriangulator::JoinAtSharedPoint(uint32_t hole) {
  const uint32_t begin = loopStarts_[hole], count = loopStarts_[hole + 1] - begin;
  const uint32_t stamp = ++stamp_;
  for (uint32_t id : polygon_) seenStamp_[id] = stamp;
  const size_t n = polygon_.size();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = loopPoints_[begin + i];
    if (seenStamp_[id] != stamp) continue;
    const glm::dvec2& v = points_[id];
    const glm::dvec2 toNext = points_[loopPoints_[begin + (i + 1) % count]] - v;
    const glm::dvec2 toPrev = points_[loopPoints_[begin + (i + count - 1) % count]] - v;
    for (size_t j = 0; j < n; ++j) {
      if (polygon_[j] != id) continue;
      const glm::dvec2& before = points_[polygon_[(j + n - 1) % n]];
      const glm::dvec2& after = points_[polygon_[(j + 1) % n]];
      if (!InWedge(before, v, after, toNext) || !InWedge(before, v, after, toPrev)) continue;
      scratch_.clear();
      scratch_.insert(scratch_.end(), polygon_.begin(), polygon_.begin() + j + 1);
      for (uint32_t k = 1; k < count; ++k) scratch_.push_back(loopPoints_[begin + (i + k) % count]);
      scratch_.insert(scratch_.end(), polygon_.begin() + j, polygon_.end());
      polygon_.assign(scratch_.begin(), scratch_.end());
      return true;
    }
  }
  return false;
}

// Corners a rounding step off the line through their neighbours (the cut points along a flat
// face fanned into long slivers) are set aside before clipping and put back after, each fanned
// from the far corner of the triangle on its edge: the cap keeps every corner the body's faces
// keep, with no flat triangle. A point the polygon passes twice (a bridge's or a pinch's ends)
// stays where it is.
void CapTriangulator::SetFlatCornersAside(uint32_t& remaining) {
  flatCorners_.clear();
  const uint32_t n = static_cast<uint32_t>(polygon_.size());
  const uint32_t stamp = ++stamp_;
  for (uint32_t id : polygon_) {
    seenAt_[id] = seenStamp_[id] == stamp ? 1 : 0;
    seenStamp_[id] = stamp;
  }
  work_.resize(n);
  for (uint32_t i = 0; i < n; ++i) work_[i] = n - 1 - i;
  while (!work_.empty() && remaining > 3) {
    const uint32_t i = work_.back();
    work_.pop_back();
    if (setAside_[i] || seenAt_[polygon_[i]] != 0) continue;
    const uint32_t p = prev_[i], x = next_[i];
    const glm::dvec2 &a = points_[polygon_[p]], &b = points_[polygon_[i]],
                     &c = points_[polygon_[x]];
    // Only corners the outline passes straight through: a spike back along itself is reflex.
    if (!Flat(a, b, c, flatHeight_) || glm::dot(a - b, c - b) >= 0.0) continue;
    flatCorners_.push_back({i, p, x});
    setAside_[i] = 1;
    next_[p] = x;
    prev_[x] = p;
    --remaining;
    work_.push_back(p);
    work_.push_back(x);
  }
}

// Last set aside, first back: each corner's edge is then an outline edge of the triangles.
void CapTriangulator::PutFlatCornersBack() {
  if (flatCorners_.empty()) return;
  const uint32_t n = static_cast<uint32_t>(polygon_.size());
  edgeOwner_.assign(n, kNone32);
  for (uint32_t t = 0; t < nodeTriangles_.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const uint32_t u = nodeTriangles_[t][k], w = nodeTriangles_[t][(k + 1) % 3];
      if (outlineNext_[u] == w) edgeOwner_[u] = t;
    }
  }
  for (size_t f = flatCorners_.size(); f-- > 0;) {
    const FlatCorner& c = flatCorners_[f];
    auto holds = [&](uint32_t t) {
      const std::array<uint32_t, 3>& tri = nodeTriangles_[t];
      int k = 0;
      while (k < 3 && !(tri[k] == c.prev && tri[(k + 1) % 3] == c.next)) ++k;
      return k;
    };
    uint32_t t = edgeOwner_[c.prev];
    int k = t == kNone32 ? 3 : holds(t);
    // Set aside while clipping: its edge was a diagonal, found by a search.
    for (uint32_t u = 0; k == 3 && u < nodeTriangles_.size(); ++u) {
      k = holds(u);
      t = u;
    }
    if (k == 3) continue;
    std::array<uint32_t, 3>& tri = nodeTriangles_[t];
    const uint32_t far = tri[(k + 2) % 3];
    tri = {c.prev, c.node, far};
    // The edge from `next` goes with the new triangle.
    const uint32_t added = static_cast<uint32_t>(nodeTriangles_.size());
    if (edgeOwner_[c.next] == t) edgeOwner_[c.next] = added;
    edgeOwner_[c.node] = added;
    nodeTriangles_.push_back({c.node, c.next, far});
  }
}

void CapTriangulator::EarClip(std::vector<uint32_t>& triangles) {
  uint32_t n = static_cast<uint32_t>(polygon_.size());
  if (n < 3) return;
  prev_.resize(n);
  next_.resize(n);
  convex_.resize(n);
  reflex_.clear();
  lateReflex_.clear();
  nodeTriangles_.clear();
  auto pos = [this](uint32_t node) -> const glm::dvec2& { return points_[polygon_[node]]; };
  for (uint32_t i = 0; i < n; ++i) {
    prev_[i] = i == 0 ? n - 1 : i - 1;
    next_[i] = i + 1 == n ? 0 : i + 1;
  }
  setAside_.assign(n, 0);
  uint32_t remaining = n;
  SetFlatCornersAside(remaining);
  outlineNext_.assign(next_.begin(), next_.end());
  // Corners that turn flat as ears go are no ears, but they need not block one either: a
  // corner inside an ear means a strictly reflex corner inside it too. Keeping them out of the
  // reflex list keeps a convex cap linear.
  constexpr uint8_t kReflex = 0, kConvex = 1, kRemoved = 2, kFlat = 3;
  auto kind = [&](uint32_t i) {
    const glm::dvec2 &a = pos(prev_[i]), &b = pos(i), &c = pos(next_[i]);
    if (Flat(a, b, c, flatHeight_))
      return a == c ? kReflex : kFlat;  // a spike back along itself is reflex
    return Cross(a, b, c) > 0.0 ? kConvex : kReflex;
  };
  uint32_t v = n;
  for (uint32_t i = 0; i < n; ++i) {
    if (setAside_[i]) {
      convex_[i] = kRemoved;
      continue;
    }
    if (v == n) v = i;
    convex_[i] = kind(i);
    if (convex_[i] == kReflex) reflex_.push_back(i);
  }
  // Reflex corners sorted by x, so an ear looks only at those inside its x range. Corners only
  // lose reflexness as ears go; the rare one that gains it (bridges, rounding) is kept aside.
  std::sort(reflex_.begin(), reflex_.end(),
            [&](uint32_t a, uint32_t b) { return pos(a).x < pos(b).x; });
  auto reclassify = [&](uint32_t i) {
    uint8_t c = kind(i);
    if (c == kReflex && convex_[i] != kReflex) lateReflex_.push_back(i);
    convex_[i] = c;
  };

  auto blocks = [&](uint32_t r, uint32_t p, uint32_t w, uint32_t x, const glm::dvec2& a,
                    const glm::dvec2& b, const glm::dvec2& c, const glm::dvec2& lo,
                    const glm::dvec2& hi) {
    const glm::dvec2& q = pos(r);
    if (q.y < lo.y || q.y > hi.y || q.x < lo.x || q.x > hi.x) return false;
    if (convex_[r] != kReflex || r == p || r == w || r == x) return false;
    if (q == a || q == b || q == c) return false;  // bridge copies of a corner
    return InTriangle(q, a, b, c);
  };
  auto isEar = [&](uint32_t w) {
    if (convex_[w] != kConvex) return false;
    uint32_t p = prev_[w], x = next_[w];
    const glm::dvec2 &a = pos(p), &b = pos(w), &c = pos(x);
    const glm::dvec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    auto it = std::lower_bound(reflex_.begin(), reflex_.end(), lo.x,
                               [&](uint32_t r, double x0) { return pos(r).x < x0; });
    for (; it != reflex_.end() && pos(*it).x <= hi.x; ++it) {
      if (blocks(*it, p, w, x, a, b, c, lo, hi)) return false;
    }
    for (uint32_t r : lateReflex_) {
      if (blocks(r, p, w, x, a, b, c, lo, hi)) return false;
    }
    return true;
  };

  uint32_t misses = 0;
  while (remaining > 3) {
    bool ear = isEar(v);
    if (!ear && misses < remaining) {
      v = next_[v];
      ++misses;
      continue;
    }
    if (!ear) {
      // No clean ear (self-touching or numerically flat outline): clip the flattest corner so
      // the loop still closes; a zero-area corner first, it changes nothing.
      uint32_t best = v;
      double bestScore = -std::numeric_limits<double>::infinity();
      uint32_t w = v;
      for (uint32_t k = 0; k < remaining; ++k, w = next_[w]) {
        double c = Cross(pos(prev_[w]), pos(w), pos(next_[w]));
        double score = c == 0.0 ? std::numeric_limits<double>::max() : c;
        if (score > bestScore) {
          bestScore = score;
          best = w;
        }
      }
      v = best;
      // A corner the outline runs straight through is set aside rather than clipped as a
      // triangle with no area: it goes back into whatever triangle ends up on its edge.
      const uint32_t p = prev_[v], x = next_[v];
      if (seenAt_[polygon_[v]] == 0 && Flat(pos(p), pos(v), pos(x), flatHeight_) &&
          glm::dot(pos(p) - pos(v), pos(x) - pos(v)) < 0.0) {
        flatCorners_.push_back({v, p, x});
        setAside_[v] = 1;
        next_[p] = x;
        prev_[x] = p;
        convex_[v] = kRemoved;
        --remaining;
        reclassify(p);
        reclassify(x);
        v = x;
        misses = 0;
        continue;
      }
    }
    uint32_t p = prev_[v], x = next_[v];
    nodeTriangles_.push_back({p, v, x});
    next_[p] = x;
    prev_[x] = p;
    convex_[v] = kRemoved;
    --remaining;
    reclassify(p);
    reclassify(x);
    // Step past the new corner rather than onto it: clipping at x next would fan every ear
    // from p, long slivers whose boxes take in most of the loop.
    v = next_[x];
    misses = 0;
  }
  nodeTriangles_.push_back({prev_[v], v, next_[v]});
  PutFlatCornersBack();
  for (const std::array<uint32_t, 3>& t : nodeTriangles_) {
    for (uint32_t node : t) triangles.push_back(polygon_[node]);
  }
}

}  // namespace engine::slicing::detail
