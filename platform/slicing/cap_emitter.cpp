#include "platform/slicing/internal/cap_emitter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::slicing::detail {

void CapEmitter::Emit(const LoopBuilder& loops, std::span<const glm::vec3> points,
                      VertexClassifier& sides, Mesh& lower, Mesh& upper) {
  if (loops.loopStarts.size() < 2) return;
  const glm::vec3 normal = sides.plane.normal;

  // Plane basis with u x v = n: counter-clockwise in (u, v) is counter-clockwise seen from +n,
  // the lower cap's outside.
  glm::dvec3 n = sides.plane.normalD;
  glm::dvec3 axis = std::abs(n.x) < 0.57   ? glm::dvec3(1, 0, 0)
                    : std::abs(n.y) < 0.57 ? glm::dvec3(0, 1, 0)
                                           : glm::dvec3(0, 0, 1);
  glm::dvec3 u = glm::normalize(glm::cross(axis, n));
  glm::dvec3 v = glm::cross(n, u);
  glm::dvec3 origin = glm::dvec3(sides.meshBounds.min + sides.meshBounds.max) * 0.5;
  origin -= n * (glm::dot(n, origin) - sides.plane.offsetD);
  cap2d_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    glm::dvec3 d = glm::dvec3(points[i]) - origin;
    cap2d_[i] = glm::dvec2(glm::dot(d, u), glm::dot(d, v));
  }

  // Crossing or nested loops become the border of the nonzero-winding region first, so the cap
  // covers the solid section once and faces out.
  // What float positions tell apart: a few steps of the mesh's largest coordinate.
  const glm::vec3 reach = glm::max(glm::abs(sides.meshBounds.min), glm::abs(sides.meshBounds.max));
  const double flatHeight = 4.0 * FLT_EPSILON * std::max({reach.x, reach.y, reach.z});
  const LoopBuilder* fill = &loops;
  // Crossings (parts through each other) and open meshes leave the halves open anyway.
  bool closedBorder = !loops.joinedChains;
  if (winding_.Resolve(loops, cap2d_, points, flatHeight)) {
    fill = &winding_.loops;
    if (winding_.addedPoints) points = winding_.positions;
    closedBorder &= !winding_.addedPoints && !winding_.loops.joinedChains;
  }
  capTriangles_.clear();
  triangulator_.Triangulate(cap2d_, fill->loopPoints, fill->loopStarts, capTriangles_, flatHeight,
                            closedBorder);

  // Cap vertices go to both halves in the same order: the k-th is capLowerBase + k below and
  // capUpperBase + k above. Planar uvs: one texture repeat across the mesh's largest size.
  glm::vec3 size = sides.meshBounds.max - sides.meshBounds.min;
  double uvScale = std::max({size.x, size.y, size.z, 1e-30f});
  const uint32_t capLowerBase = static_cast<uint32_t>(lower.positions.size());
  const uint32_t capUpperBase = static_cast<uint32_t>(upper.positions.size());
  // Number the cap points in order of first use, then write every array in one go.
  capVertex_.assign(points.size(), kNone);
  capOrder_.clear();
  const size_t capIndexCount = capTriangles_.size() - capTriangles_.size() % 3;
  for (size_t t = 0; t < capIndexCount; ++t) {
    uint32_t p = capTriangles_[t];
    if (capVertex_[p] == kNone) {
      capVertex_[p] = static_cast<uint32_t>(capOrder_.size());
      capOrder_.push_back(p);
    }
  }
  const size_t count = capOrder_.size();
  lower.positions.resize(capLowerBase + count);
  upper.positions.resize(capUpperBase + count);
  lower.uvs.resize(capLowerBase + count);
  upper.uvs.resize(capUpperBase + count);
  if (sides.hasNormals) {
    lower.normals.resize(capLowerBase + count, normal);
    upper.normals.resize(capUpperBase + count, -normal);
  }
  glm::vec3* lp = lower.positions.data() + capLowerBase;
  glm::vec3* up = upper.positions.data() + capUpperBase;
  glm::vec2* lu = lower.uvs.data() + capLowerBase;
  glm::vec2* uu = upper.uvs.data() + capUpperBase;
  Bounds capBounds = kEmptyBounds;
  for (size_t k = 0; k < count; ++k) {
    uint32_t p = capOrder_[k];
    lp[k] = up[k] = points[p];
    Grow(capBounds, points[p]);
    glm::vec2 uv(static_cast<float>(cap2d_[p].x / uvScale + 0.5),
                 static_cast<float>(cap2d_[p].y / uvScale + 0.5));
    lu[k] = uu[k] = uv;
  }
  if (count > 0) {
    for (Bounds* b : {&sides.lowerBounds, &sides.upperBounds}) {
      Grow(*b, capBounds.min);
      Grow(*b, capBounds.max);
    }
  }
  std::vector<uint32_t>& lowerCap = lower.subMeshes.back().indices;
  std::vector<uint32_t>& upperCap = upper.subMeshes.back().indices;
  lowerCap.resize(capIndexCount);
  upperCap.resize(capIndexCount);
  uint32_t* li = lowerCap.data();
  uint32_t* ui = upperCap.data();
  for (size_t t = 0; t < capIndexCount; t += 3) {
    uint32_t a = capVertex_[capTriangles_[t]], b = capVertex_[capTriangles_[t + 1]],
             c = capVertex_[capTriangles_[t + 2]];
    li[t] = capLowerBase + a;
    li[t + 1] = capLowerBase + b;
    li[t + 2] = capLowerBase + c;
    ui[t] = capUpperBase + a;
    ui[t + 1] = capUpperBase + c;
    ui[t + 2] = capUpperBase + b;
  }
}

}  // namespace engine::slicing::detail
