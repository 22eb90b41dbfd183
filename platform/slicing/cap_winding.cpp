#include "platform/slicing/internal/cap_winding.h"

#include <algorithm>
#include <cmath>

namespace engine::slicing::detail {
namespace {

double Cross(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Even-odd test of `p` against one loop; `border` when p lies on one of its edges (within
/// `h`).
bool InLoop(const glm::dvec2& p, std::span<const glm::dvec2> points, std::span<const uint32_t> loop,
            double h, bool& border) {
  bool inside = false;
  border = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const glm::dvec2& a = points[loop[j]];
    const glm::dvec2& b = points[loop[i]];
    if (std::abs(Cross(a, b, p)) <= h * glm::distance(a, b) && p.x >= std::min(a.x, b.x) - h &&
        p.x <= std::max(a.x, b.x) + h && p.y >= std::min(a.y, b.y) - h &&
        p.y <= std::max(a.y, b.y) + h) {
      border = true;
      return false;
    }
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

/// Where direction d lies against the counter-clockwise sweep from u to w: 1 inside, 0 outside,
/// -1 along u or w (within `h` of them).
int Sweep(const glm::dvec2& u, const glm::dvec2& w, const glm::dvec2& d, double h) {
  auto along = [h](const glm::dvec2& x, const glm::dvec2& y) {
    return glm::dot(x, y) > 0.0 &&
           std::abs(x.x * y.y - x.y * y.x) <= h * (glm::length(x) + glm::length(y));
  };
  if (along(d, u) || along(d, w)) return -1;
  auto cross = [](const glm::dvec2& x, const glm::dvec2& y) { return x.x * y.y - x.y * y.x; };
  const double turn = cross(u, w);
  if (turn > 0.0) return cross(u, d) > 0.0 && cross(d, w) > 0.0;
  if (turn == 0.0 && glm::dot(u, w) < 0.0) return cross(u, d) > 0.0;
  return !(cross(w, d) > 0.0 && cross(d, u) > 0.0);
}

}  // namespace

bool CapWinding::Resolve(const LoopBuilder& in, std::vector<glm::dvec2>& points2d,
                         std::span<const glm::vec3> points3d, double flatHeight) {
  addedPoints = false;
  const size_t loopCount = in.loopStarts.size() - 1;
  if (loopCount == 0) return false;
  points_ = points2d;
  height_ = flatHeight;
  if (loopCount == 1 && ConvexOnce(in.loopPoints)) return false;
  edges_.clear();
  for (size_t l = 0; l < loopCount; ++l) {
    const uint32_t begin = in.loopStarts[l], end = in.loopStarts[l + 1];
    const uint32_t n = end - begin;
    for (uint32_t k = 0; k < n; ++k) {
      edges_.push_back({in.loopPoints[begin + (k + n - 1) % n], in.loopPoints[begin + k],
                        in.loopPoints[begin + (k + 1) % n], in.loopPoints[begin + (k + 2) % n]});
    }
  }
  CrossAtSharedPoints(in);
  if (FindCrossings(points2d, points3d)) {
    ResolveCrossings();
    return true;
  }
  return loopCount > 1 && ResolveNested(in);
}

// The usual section of a prop: turns one way only and goes out and back in x once, which a
// loop that crosses itself (a star turns one way too) cannot. Saves the crossing search.
bool CapWinding::ConvexOnce(std::span<const uint32_t> loop) const {
  const size_t n = loop.size();
  if (n < 3) return true;
  int turnSign = 0, xTurns = 0, xWay = 0;
  // The corners roll along the loop: one new point per step, no index wrapping in the loop.
  glm::dvec2 a = points_[loop[0]], b = points_[loop[1]];
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i + 2 < n ? i + 2 : i + 2 - n;
    const glm::dvec2 c = points_[loop[k]];
    const double turn = Cross(a, b, c);
    const glm::dvec2 ab = b - a, bc = c - b;
    // Corners in line up to rounding go either way.
    if (turn * turn > 2.0 * height_ * height_ * (glm::dot(ab, ab) + glm::dot(bc, bc))) {
      const int sign = turn > 0.0 ? 1 : -1;
      if (turnSign == 0) turnSign = sign;
      if (sign != turnSign) return false;
    }
    if (ab.x != 0.0) {
      const int way = ab.x > 0.0 ? 1 : -1;
      if (xWay != 0 && way != xWay) ++xTurns;
      xWay = way;
    }
    a = b;
    b = c;
  }
  // Counted round the loop, the first leg's way is met again at the end.
  const glm::dvec2 first = points_[loop[1]] - points_[loop[0]];
  int firstWay = first.x > 0.0 ? 1 : first.x < 0.0 ? -1 : 0;
  for (size_t i = 1; firstWay == 0 && i < n; ++i) {
    const double dx = points_[loop[(i + 1) % n]].x - points_[loop[i]].x;
    firstWay = dx > 0.0 ? 1 : dx < 0.0 ? -1 : 0;
  }
  if (firstWay != 0 && xWay != 0 && firstWay != xWay) ++xTurns;
  return xTurns <= 2;
}

// Loops that meet at a point may pass through each other there (parts whose corners coincide)
// rather than touch: they do when one loop's way in and way out lie on both sides of the other's.
// Running along each other from the point counts too: the pieces are then weighed together.
bool CapWinding::CrossAtSharedPoints(const LoopBuilder& in) {
  crossedAtPoint_ = false;
  const size_t loopCount = in.loopStarts.size() - 1;
  if (loopCount < 2) return false;
  if (seenAt_.size() < points_.size()) seenAt_.resize(points_.size());
  if (seenStamp_.size() < points_.size()) seenStamp_.resize(points_.size(), 0);
  if (++stamp_ == 0) {
    std::fill(seenStamp_.begin(), seenStamp_.end(), 0);
    stamp_ = 1;
  }
  auto around = [&](uint32_t i, uint32_t& prev, uint32_t& next) {
    const uint32_t l =
        static_cast<uint32_t>(std::upper_bound(in.loopStarts.begin(), in.loopStarts.end(), i) -
                              in.loopStarts.begin() - 1);
    const uint32_t begin = in.loopStarts[l], end = in.loopStarts[l + 1];
    prev = in.loopPoints[i == begin ? end - 1 : i - 1];
    next = in.loopPoints[i + 1 == end ? begin : i + 1];
  };
  for (uint32_t i = 0; i < in.loopPoints.size(); ++i) {
    const uint32_t v = in.loopPoints[i];
    if (seenStamp_[v] != stamp_) {
      seenStamp_[v] = stamp_;
      seenAt_[v] = i;
      continue;
    }
    uint32_t aPrev, aNext, bPrev, bNext;
    around(seenAt_[v], aPrev, aNext);
    around(i, bPrev, bNext);
    const glm::dvec2 p = points_[v];
    const glm::dvec2 u = points_[aNext] - p, w = points_[aPrev] - p;
    const int in1 = Sweep(u, w, points_[bPrev] - p, height_);
    const int in2 = Sweep(u, w, points_[bNext] - p, height_);
    if (in1 < 0 || in2 < 0 || in1 != in2) {
      crossedAtPoint_ = true;
      return true;
    }
  }
  return false;
}

// Edges by their least x, each tested against those whose x range overlaps it. Only proper
// crossings, clear of rounding, send the loops this way: loops that only touch, at a shared
// point or a point on an edge as faces lying in the plane make them, are whole borders already.
// Points that lie on another edge are kept too, to split it there, so parts of edges that run
// along each other (parts flush in one plane) become pieces with the same ends.
bool CapWinding::FindCrossings(std::vector<glm::dvec2>& points2d,
                               std::span<const glm::vec3> points3d) {
  boxes_.clear();
  for (uint32_t e = 0; e < edges_.size(); ++e) {
    const glm::dvec2 a = points_[edges_[e].from], b = points_[edges_[e].to];
    boxes_.push_back({glm::min(a, b) - height_, glm::max(a, b) + height_, e});
  }
  std::sort(boxes_.begin(), boxes_.end(),
            [](const EdgeBox& x, const EdgeBox& y) { return x.lo.x < y.lo.x; });
  hits_.clear();
  added_.clear();
  crossings_.clear();
  bool crossed = false;
  const uint32_t firstAdded = static_cast<uint32_t>(points2d.size());
  const double h = height_;
  // Point id `p` (met from `prev`, left to `next`) strictly inside edge e (a -> b) within
  // rounding: a split of e, and a crossing when p's loop passes through e there or runs along.
  auto touch = [&](uint32_t e, const glm::dvec2& a, const glm::dvec2& b, uint32_t prev, uint32_t p,
                   uint32_t next) {
    const glm::dvec2 q = points_[p], ab = b - a;
    const double len2 = glm::dot(ab, ab);
    const double cross = Cross(a, b, q);
    if (cross * cross > h * h * len2) return;
    const double t = glm::dot(q - a, ab) / len2;
    if (t <= 0.0 || t >= 1.0 || glm::distance(q, a) <= h || glm::distance(q, b) <= h) return;
    hits_.push_back({e, t, p});
    const int in1 = Sweep(b - q, a - q, points_[prev] - q, h);
    const int in2 = Sweep(b - q, a - q, points_[next] - q, h);
    if (in1 < 0 || in2 < 0 || in1 != in2) crossedAtPoint_ = true;
  };
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const EdgeBox& box = boxes_[i];
    const uint32_t ei = box.edge;
    const Edge& e = edges_[ei];
    for (size_t j = i + 1; j < boxes_.size() && boxes_[j].lo.x <= box.hi.x; ++j) {
      const EdgeBox& other = boxes_[j];
      if (other.hi.y < box.lo.y || other.lo.y > box.hi.y) continue;
      const uint32_t fj = other.edge;
      const Edge& f = edges_[fj];
      if ((f.from == e.to && f.to == e.after) || (e.from == f.to && e.to == f.after)) continue;
      const glm::dvec2 a = points_[e.from], b = points_[e.to];
      const glm::dvec2 c = points_[f.from], d = points_[f.to];
      const double lenE = glm::distance(a, b);
      const bool sharesEnd = f.from == e.from || f.from == e.to || f.to == e.from || f.to == e.to;
      const double lenF = glm::distance(c, d);
      const double o1 = Cross(a, b, c), o2 = Cross(a, b, d);
      const double o3 = Cross(c, d, a), o4 = Cross(c, d, b);
      const double tolE = h * lenE, tolF = h * lenF;
      const bool properE = (o1 > tolE && o2 < -tolE) || (o1 < -tolE && o2 > tolE);
      const bool properF = (o3 > tolF && o4 < -tolF) || (o3 < -tolF && o4 > tolF);
      if (properE && properF && !sharesEnd) {
        const double s = o3 / (o3 - o4);  // along e
        const double t = o1 / (o1 - o2);  // along f
        const uint32_t point = firstAdded + static_cast<uint32_t>(added_.size());
        added_.push_back(a + s * (b - a));
        crossings_.push_back({ei, s, point});
        hits_.push_back({ei, s, point});
        hits_.push_back({fj, t, point});
        crossed = true;
        continue;
      }
      if (f.from != e.from && f.from != e.to) touch(ei, a, b, f.before, f.from, f.to);
      if (f.to != e.from && f.to != e.to) touch(ei, a, b, f.from, f.to, f.after);
      if (e.from != f.from && e.from != f.to) touch(fj, c, d, e.before, e.from, e.to);
      if (e.to != f.from && e.to != f.to) touch(fj, c, d, e.from, e.to, e.after);
    }
  }
  if (!crossed && !crossedAtPoint_) return false;
  positions.assign(points3d.begin(), points3d.end());
  for (const Hit& x : crossings_) {
    const Edge& e = edges_[x.edge];
    const float s = static_cast<float>(x.t);
    positions.push_back(points3d[e.from] + s * (points3d[e.to] - points3d[e.from]));
  }
  points2d.insert(points2d.end(), added_.begin(), added_.end());
  points_ = points2d;
  addedPoints = true;
  return true;
}

// Winding number just right of the piece from -> to: a ray cast along an axis to the right of
// it, in a frame turned by a quarter turn at a time (exact), counting the other pieces' signed
// crossings; pieces with the same two ends (either way) are left out, they are the border
// being weighed.
int CapWinding::RightWinding(uint32_t from, uint32_t to) const {
  const glm::dvec2 a = points_[from], b = points_[to];
  const glm::dvec2 d = b - a;
  int turn;  // quarter turns clockwise that bring the ray onto +x
  if (std::abs(d.y) >= std::abs(d.x))
    turn = d.y > 0.0 ? 0 : 2;
  else
    turn = d.x < 0.0 ? 1 : 3;
  auto local = [turn](const glm::dvec2& q) {
    switch (turn) {
      case 0:
        return q;
      case 1:
        return glm::dvec2(q.y, -q.x);
      case 2:
        return -q;
      default:
        return glm::dvec2(-q.y, q.x);
    }
  };
  const glm::dvec2 m = local(0.5 * (a + b));
  int winding = 0;
  for (const Segment& piece : pieces_) {
    if ((piece.from == from && piece.to == to) || (piece.from == to && piece.to == from)) continue;
    const glm::dvec2 p = local(points_[piece.from]), q = local(points_[piece.to]);
    if ((p.y > m.y) == (q.y > m.y)) continue;
    const double x = p.x + (m.y - p.y) * (q.x - p.x) / (q.y - p.y);
    if (x > m.x) winding += q.y > p.y ? 1 : -1;
  }
  return winding;
}

// Every edge split at its crossings and touching points. Pieces with the same two ends are
// weighed together: the winding steps across them by how many more run one way than the
// other. A piece is border when the winding is zero on exactly one side, and is turned to
// have the nonzero side on its left.
void CapWinding::ResolveCrossings() {
  std::sort(hits_.begin(), hits_.end(), [](const Hit& x, const Hit& y) {
    return x.edge != y.edge ? x.edge < y.edge : x.t < y.t;
  });
  pieces_.clear();
  size_t h = 0;
  for (uint32_t e = 0; e < edges_.size(); ++e) {
    uint32_t from = edges_[e].from;
    for (; h < hits_.size() && hits_[h].edge == e; ++h) {
      if (hits_[h].point == from) continue;
      pieces_.push_back({from, hits_[h].point});
      from = hits_[h].point;
    }
    if (from != edges_[e].to) pieces_.push_back({from, edges_[e].to});
  }
  // Group by ends, lower id first.
  order_.resize(pieces_.size());
  for (uint32_t i = 0; i < pieces_.size(); ++i) order_[i] = i;
  auto key = [this](uint32_t i) {
    const Segment& s = pieces_[i];
    return std::make_pair(std::min(s.from, s.to), std::max(s.from, s.to));
  };
  std::sort(order_.begin(), order_.end(), [&](uint32_t x, uint32_t y) { return key(x) < key(y); });
  border_.clear();
  for (size_t g = 0; g < order_.size();) {
    const auto [lo, hi] = key(order_[g]);
    int step = 0;  // pieces lo -> hi less pieces hi -> lo
    size_t end = g;
    for (; end < order_.size() && key(order_[end]) == std::make_pair(lo, hi); ++end) {
      step += pieces_[order_[end]].from == lo ? 1 : -1;
    }
    g = end;
    if (step == 0) continue;
    const int right = RightWinding(lo, hi);
    const int left = right + step;
    if ((left == 0) == (right == 0)) continue;
    border_.push_back(left != 0 ? Segment{lo, hi} : Segment{hi, lo});
  }
  loops.Build(border_, positions);
}

// No crossings: each loop is border or not as a whole. The winding just outside a loop is
// the sum of the turns of the loops around it; inside, its own turn is added.
bool CapWinding::ResolveNested(const LoopBuilder& in) {
  const size_t loopCount = in.loopStarts.size() - 1;
  loopTurn_.assign(loopCount, 0);
  outsideWinding_.assign(loopCount, 0);
  std::vector<glm::dvec2>& lo = lo_;
  std::vector<glm::dvec2>& hi = hi_;
  lo.resize(loopCount);
  hi.resize(loopCount);
  for (size_t l = 0; l < loopCount; ++l) {
    double area = 0.0;
    lo[l] = hi[l] = points_[in.loopPoints[in.loopStarts[l]]];
    for (uint32_t i = in.loopStarts[l]; i < in.loopStarts[l + 1]; ++i) {
      const glm::dvec2& p = points_[in.loopPoints[i]];
      const glm::dvec2& q =
          points_[in.loopPoints[i + 1 < in.loopStarts[l + 1] ? i + 1 : in.loopStarts[l]]];
      area += p.x * q.y - p.y * q.x;
      lo[l] = glm::min(lo[l], p);
      hi[l] = glm::max(hi[l], p);
    }
    loopTurn_[l] = area > 0.0 ? 1 : area < 0.0 ? -1 : 0;
  }
  for (size_t a = 0; a < loopCount; ++a) {
    for (size_t b = 0; b < loopCount; ++b) {
      if (a == b || loopTurn_[b] == 0) continue;
      if (glm::any(glm::lessThan(lo[a], lo[b])) || glm::any(glm::greaterThan(hi[a], hi[b])))
        continue;
      std::span<const uint32_t> loopB(in.loopPoints.data() + in.loopStarts[b],
                                      in.loopStarts[b + 1] - in.loopStarts[b]);
      // The first point of a off b's border tells (they do not cross); all on it: a traces b.
      bool inside = true;
      for (uint32_t i = in.loopStarts[a]; i < in.loopStarts[a + 1]; ++i) {
        bool onBorder = false;
        const bool in_b = InLoop(points_[in.loopPoints[i]], points_, loopB, height_, onBorder);
        if (!onBorder) {
          inside = in_b;
          break;
        }
      }
      if (inside) outsideWinding_[a] += loopTurn_[b];
    }
  }
  bool change = false;
  for (size_t l = 0; l < loopCount; ++l) {
    const int outside = outsideWinding_[l], inside = outside + loopTurn_[l];
    const int left = loopTurn_[l] >= 0 ? inside : outside;
    const bool isBorder = (outside == 0) != (inside == 0);
    change |= !isBorder || left == 0;
  }
  if (!change) return false;
  loops.loopPoints.clear();
  loops.loopStarts.assign(1, 0);
  for (size_t l = 0; l < loopCount; ++l) {
    const int outside = outsideWinding_[l], inside = outside + loopTurn_[l];
    if ((outside == 0) == (inside == 0)) continue;
    const int left = loopTurn_[l] >= 0 ? inside : outside;
    const uint32_t begin = in.loopStarts[l], end = in.loopStarts[l + 1];
    if (left != 0) {
      loops.loopPoints.insert(loops.loopPoints.end(), in.loopPoints.begin() + begin,
                              in.loopPoints.begin() + end);
    } else {
      for (uint32_t i = end; i > begin; --i) loops.loopPoints.push_back(in.loopPoints[i - 1]);
    }
    loops.loopStarts.push_back(static_cast<uint32_t>(loops.loopPoints.size()));
  }
  return true;
}

}  // namespace engine::slicing::detail
