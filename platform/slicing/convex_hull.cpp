/*
 * Wraps a point cloud in a closed convex triangle mesh with a bounded vertex count. Input checks
 * and a distance tolerance come first, then a starting tetrahedron whose faces each hold a list of
 * the points lying beyond them. The point farthest beyond its face is added again and again: the
 * faces it sees die, a fan from their rim to the point replaces them, and the points they held are
 * handed to the fan. Face ids index one growing array in which dead faces stay, flagged, so the
 * ids in the edge map and the stamps remain valid.
 */
#include "platform/slicing/convex_hull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/log.h"

namespace engine::slicing {
namespace {

struct Face {
  uint32_t v[3];
  glm::dvec3 n;  // unit, outward
  double d;      // n . x = d on the face
  // A point is listed under one live face at most, even if it lies beyond several. farthest and
  // farDist mean something only while this list is not empty.
  std::vector<uint32_t> outside;
  uint32_t farthest = 0;
  double farDist = 0.0;
  bool alive = true;
};

// Direction matters: (1, 2) gives 0x100000002 and (2, 1) gives 0x200000001. Neighbouring faces run
// their common edge opposite ways, so the face across an edge is found under the swapped key.
uint64_t EdgeKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

/// Incremental hull (quickhull order: each step adds the point farthest outside any face).
class HullBuilder {
 public:
  HullBuilder(std::span<const glm::vec3> points, double eps) : points_(points), eps_(eps) {}

  bool Build(int maxVertices, Hull& out);

 private:
  glm::dvec3 P(uint32_t i) const { return glm::dvec3(points_[i]); }
  uint32_t AddFace(uint32_t a, uint32_t b, uint32_t c);
  void Assign(uint32_t point, std::span<const uint32_t> candidates);
  void AddPoint(uint32_t face);

  // A view, not a copy: the caller's points must outlive the builder.
  std::span<const glm::vec3> points_;
  double eps_;
  std::vector<Face> faces_;
  std::unordered_map<uint64_t, uint32_t> edgeFace_;  // directed edge -> face that owns it
  std::vector<uint32_t> visible_;
  std::vector<uint32_t> horizon_;  // pairs (a, b)
  std::vector<uint32_t> newFaces_;
  std::vector<uint32_t> orphans_;
  // Runs parallel to faces_: the step that last found the face visible. New faces get 0, which no
  // step matches because step_ is raised before its first use.
  std::vector<uint32_t> stamp_;
  uint32_t step_ = 0;
  int vertexCount_ = 0;
};

uint32_t HullBuilder::AddFace(uint32_t a, uint32_t b, uint32_t c) {
  Face f;
  f.v[0] = a;
  f.v[1] = b;
  f.v[2] = c;
  glm::dvec3 n = glm::cross(P(b) - P(a), P(c) - P(a));
  double len = glm::length(n);
  // A triangle without area gets a zero normal and d = 0, so every point measures 0 from it and it
  // is never seen as visible.
  f.n = len > 0.0 ? n / len : glm::dvec3(0.0);
  f.d = glm::dot(f.n, P(a));
  uint32_t id = static_cast<uint32_t>(faces_.size());
  faces_.push_back(std::move(f));
  stamp_.push_back(0);
  edgeFace_[EdgeKey(a, b)] = id;
  edgeFace_[EdgeKey(b, c)] = id;
  edgeFace_[EdgeKey(c, a)] = id;
  return id;
}

void HullBuilder::Assign(uint32_t point, std::span<const uint32_t> candidates) {
  glm::dvec3 p = P(point);
  for (uint32_t f : candidates) {
    Face& face = faces_[f];
    double dist = glm::dot(face.n, p) - face.d;
    if (dist > eps_) {
      if (face.outside.empty() || dist > face.farDist) {
        face.farDist = dist;
        face.farthest = point;
      }
      face.outside.push_back(point);
      // The first face that fits takes the point. A point beyond none of the candidates is dropped
      // and not looked at again.
      return;
    }
  }
}

void HullBuilder::AddPoint(uint32_t start) {
  ++step_;
  uint32_t apex = faces_[start].farthest;
  glm::dvec3 p = P(apex);
  visible_.clear();
  horizon_.clear();
  visible_.push_back(start);
  stamp_[start] = step_;
  // Flood the faces the apex sees; an edge to a face it does not see is on the horizon.
  for (size_t i = 0; i < visible_.size(); ++i) {
    const Face& f = faces_[visible_[i]];
    for (int k = 0; k < 3; ++k) {
      uint32_t a = f.v[k], b = f.v[(k + 1) % 3];
      auto it = edgeFace_.find(EdgeKey(b, a));
      if (it == edgeFace_.end()) continue;
      uint32_t g = it->second;
      if (stamp_[g] == step_) continue;
      const Face& other = faces_[g];
      if (glm::dot(other.n, p) - other.d > eps_) {
        stamp_[g] = step_;
        visible_.push_back(g);
      } else {
        // Stored in the dying face's direction, so the new face (a, b, apex) keeps the outward
        // winding.
        horizon_.push_back(a);
        horizon_.push_back(b);
      }
    }
  }
  // A horizon edge whose far face turned visible later in the flood is not a horizon edge.
  size_t keep = 0;
  for (size_t i = 0; i < horizon_.size(); i += 2) {
    uint32_t g = edgeFace_[EdgeKey(horizon_[i + 1], horizon_[i])];
    if (stamp_[g] == step_) continue;
    horizon_[keep++] = horizon_[i];
    horizon_[keep++] = horizon_[i + 1];
  }
  horizon_.resize(keep);

  orphans_.clear();
  for (uint32_t f : visible_) {
    Face& face = faces_[f];
    face.alive = false;
    for (int k = 0; k < 3; ++k) {
      auto it = edgeFace_.find(EdgeKey(face.v[k], face.v[(k + 1) % 3]));
      // Must happen before AddFace below, because the new faces claim these same directed horizon
      // edges.
      if (it != edgeFace_.end() && it->second == f) edgeFace_.erase(it);
    }
    for (uint32_t q : face.outside) {
      if (q != apex) orphans_.push_back(q);
    }
    face.outside.clear();
    face.outside.shrink_to_fit();
  }
  newFaces_.clear();
  for (size_t i = 0; i < horizon_.size(); i += 2) {
    newFaces_.push_back(AddFace(horizon_[i], horizon_[i + 1], apex));
  }
  // Counts points added. Vertices swallowed by later steps are not subtracted, so the finished
  // hull may have fewer than the bound.
  ++vertexCount_;
  for (uint32_t q : orphans_) Assign(q, newFaces_);
}

bool HullBuilder::Build(int maxVertices, Hull& out) {
  const uint32_t n = static_cast<uint32_t>(points_.size());
  // Initial tetrahedron from extreme points: the widest axis, then farthest from that line,
  // then farthest from that plane.
  glm::dvec3 mn = P(0), mx = P(0);
  uint32_t minI[3] = {0, 0, 0}, maxI[3] = {0, 0, 0};
  for (uint32_t i = 1; i < n; ++i) {
    glm::dvec3 p = P(i);
    for (int a = 0; a < 3; ++a) {
      if (p[a] < mn[a]) mn[a] = p[a], minI[a] = i;
      if (p[a] > mx[a]) mx[a] = p[a], maxI[a] = i;
    }
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (mx[a] - mn[a] > mx[axis] - mn[axis]) axis = a;
  }
  uint32_t i0 = minI[axis], i1 = maxI[axis];
  // Also catches the case where all points coincide and both indices are still 0.
  if (glm::length(P(i1) - P(i0)) <= eps_) return false;
  glm::dvec3 dir = glm::normalize(P(i1) - P(i0));
  uint32_t i2 = i0;
  double best = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    double d = glm::length(glm::cross(P(i) - P(i0), dir));
    if (d > best) best = d, i2 = i;
  }
  if (best <= eps_) return false;
  glm::dvec3 pn = glm::normalize(glm::cross(P(i1) - P(i0), P(i2) - P(i0)));
  uint32_t i3 = i0;
  best = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    double d = std::abs(glm::dot(P(i) - P(i0), pn));
    if (d > best) best = d, i3 = i;
  }
  if (best <= eps_) return false;
  // With i0 = (0,0,0), i1 = (1,0,0), i2 = (0,1,0) and i3 = (0,0,1), pn is +z and the swap turns
  // the base normal to -z, away from i3.
  if (glm::dot(P(i3) - P(i0), pn) > 0.0) std::swap(i1, i2);  // apex below the base

  faces_.reserve(2 * static_cast<size_t>(maxVertices) + 8);
  uint32_t f0 = AddFace(i0, i1, i2);
  // The side faces run the base edges backwards, which gives each of the twelve directed edges
  // exactly one owner.
  uint32_t f1 = AddFace(i0, i3, i1);
  uint32_t f2 = AddFace(i1, i3, i2);
  uint32_t f3 = AddFace(i2, i3, i0);
  vertexCount_ = 4;
  const uint32_t first[4] = {f0, f1, f2, f3};
  for (uint32_t i = 0; i < n; ++i) {
    if (i == i0 || i == i1 || i == i2 || i == i3) continue;
    Assign(i, first);
  }

  for (;;) {
    uint32_t next = std::numeric_limits<uint32_t>::max();
    double far = 0.0;
    for (uint32_t f = 0; f < faces_.size(); ++f) {
      const Face& face = faces_[f];
      if (face.alive && !face.outside.empty() && face.farDist > far) far = face.farDist, next = f;
    }
    // When the bound ends the loop, the outside lists still hold the points left out; the growth
    // step below reads them.
    if (next == std::numeric_limits<uint32_t>::max() || vertexCount_ >= maxVertices) break;
    AddPoint(next);
  }

  // Compact the vertices the faces use.
  std::vector<uint32_t> remap(n, std::numeric_limits<uint32_t>::max());
  for (const Face& f : faces_) {
    if (!f.alive) continue;
    for (uint32_t v : f.v) {
      if (remap[v] == std::numeric_limits<uint32_t>::max()) {
        remap[v] = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(points_[v]);
      }
      out.indices.push_back(remap[v]);
    }
  }

  // Stopped early: grow the hull about its centroid until the points left out are inside.
  glm::dvec3 centroid(0.0);
  for (const glm::vec3& v : out.vertices) centroid += glm::dvec3(v);
  centroid /= static_cast<double>(out.vertices.size());
  double scale = 1.0;
  for (const Face& f : faces_) {
    if (!f.alive) continue;
    for (uint32_t q : f.outside) {
      // A leftover point is listed under one face but may lie beyond others, so it is measured
      // against every live face.
      for (const Face& g : faces_) {
        if (!g.alive) continue;
        double h = g.d - glm::dot(g.n, centroid);
        if (h <= 0.0) continue;
        // Ratio of the point's distance to the face's, both from the centroid along the normal: a
        // face at 2 and a point at 3 need a scale of 1.5.
        scale = std::max(scale, (glm::dot(g.n, P(q)) - glm::dot(g.n, centroid)) / h);
      }
    }
  }
  if (scale > 1.0) {
    // A small margin, since the scaled vertices are rounded back to float.
    scale *= 1.0 + 1e-6;
    for (glm::vec3& v : out.vertices) {
      v = glm::vec3(centroid + (glm::dvec3(v) - centroid) * scale);
    }
  }
  return true;
}

}  // namespace

bool ConvexHull(std::span<const glm::vec3> points, int maxVertices, Hull& out) {
  out.vertices.clear();
  out.indices.clear();
  if (points.size() < 4) return false;
  glm::vec3 mn = points[0], mx = points[0];
  for (const glm::vec3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      LogWarn("slicing: convex hull refused: a point is not finite");
      return false;
    }
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  glm::vec3 extent = glm::max(glm::abs(mn), glm::abs(mx));
  // Float inputs: distances below a few float steps of the coordinates are noise.
  double eps = 1e-6 * std::max({extent.x, extent.y, extent.z, 1e-30f});
  HullBuilder builder(points, eps);
  if (!builder.Build(std::max(4, maxVertices), out)) {
    out.vertices.clear();
    out.indices.clear();
    return false;
  }
  return true;
}

}  // namespace engine::slicing
