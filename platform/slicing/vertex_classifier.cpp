#include "platform/slicing/internal/vertex_classifier.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/slicing/internal/split_common.h"

namespace engine::slicing::detail {
namespace {

bool Finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

// The signed distance of every vertex and the bounds of all, in one read of the positions.
// With GCC and Clang four vertices (twelve floats) go at a time as in PositionBounds, their
// products with the normal regrouped into x, y and z lanes and summed in the scalar order, so
// every distance has the bits of nx * x + ny * y + nz * z - offset.
Bounds DistancesAndBounds(const glm::vec3* positions, size_t count, const glm::vec3& n, float off,
                          float* dists) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  Bounds out = kEmptyBounds;
  size_t done = 0;
#if defined(__GNUC__)
  typedef float Lanes __attribute__((vector_size(16)));
  const size_t blocks = count / 4;
  if (blocks > 0) {
    const float* f = &positions[0].x;
    const Lanes big{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    const Lanes n0{n.x, n.y, n.z, n.x}, n1{n.y, n.z, n.x, n.y}, n2{n.z, n.x, n.y, n.z};
    const Lanes offsets{off, off, off, off};
    Lanes lo0 = big, lo1 = big, lo2 = big, hi0 = -big, hi1 = -big, hi2 = -big;
    for (size_t b = 0; b < blocks; ++b, f += 12) {
      Lanes v0, v1, v2;
      std::memcpy(&v0, f, sizeof v0);
      std::memcpy(&v1, f + 4, sizeof v1);
      std::memcpy(&v2, f + 8, sizeof v2);
      lo0 = v0 < lo0 ? v0 : lo0;
      lo1 = v1 < lo1 ? v1 : lo1;
      lo2 = v2 < lo2 ? v2 : lo2;
      hi0 = v0 > hi0 ? v0 : hi0;
      hi1 = v1 > hi1 ? v1 : hi1;
      hi2 = v2 > hi2 ? v2 : hi2;
      const Lanes m0 = v0 * n0, m1 = v1 * n1, m2 = v2 * n2;
      const Lanes x =
          __builtin_shufflevector(__builtin_shufflevector(m0, m1, 0, 3, 6, 6), m2, 0, 1, 2, 5);
      const Lanes y =
          __builtin_shufflevector(__builtin_shufflevector(m0, m1, 1, 4, 7, 7), m2, 0, 1, 2, 6);
      const Lanes z =
          __builtin_shufflevector(__builtin_shufflevector(m0, m1, 2, 5, 5, 5), m2, 0, 1, 4, 7);
      const Lanes d = ((x + y) + z) - offsets;
      std::memcpy(dists + 4 * b, &d, sizeof d);
    }
    const Lanes lo[3] = {lo0, lo1, lo2}, hi[3] = {hi0, hi1, hi2};
    for (int k = 0; k < 12; ++k) {
      out.min[k % 3] = std::min(out.min[k % 3], lo[k / 4][k % 4]);
      out.max[k % 3] = std::max(out.max[k % 3], hi[k / 4][k % 4]);
    }
    done = blocks * 4;
  }
#endif
  for (size_t i = done; i < count; ++i) {
    const glm::vec3& p = positions[i];
    dists[i] = n.x * p.x + n.y * p.y + n.z * p.z - off;
    Grow(out, p);
  }
  return out;
}

}  // namespace

bool LocalPlane::From(const glm::mat4& localToWorld, const Plane& worldPlane) {
  // n.x = d in world is (A^T n).x_local = d - n.t for x_world = A x_local + t. Done in double:
  // the pose's translation may be tens of thousands of units while the mesh is a few wide.
  glm::dmat4 m(localToWorld);
  glm::dmat3 a(m);
  glm::dvec3 t(m[3]);
  double det = glm::determinant(a);
  if (!std::isfinite(det) || std::abs(det) < 1e-30) return false;
  glm::dvec3 n = glm::transpose(a) * glm::dvec3(worldPlane.normal);
  double len = glm::length(n);
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  glm::dvec3 p = glm::inverse(a) * (glm::dvec3(worldPlane.point) - t);
  normalD = n / len;
  offsetD = glm::dot(normalD, p);
  normal = glm::vec3(normalD);
  offset = static_cast<float>(offsetD);
  return std::isfinite(offsetD);
}

VertexClassifier::Outcome VertexClassifier::Run(const Mesh& source, const glm::mat4& localToWorld,
                                                const Plane& worldPlane, SplitHalves& out) {
  const size_t vertexCount = source.positions.size();
  if (vertexCount == 0 || source.TriangleCount() == 0) return Outcome::Refused;
  if (vertexCount > kIndexMask) {
    LogRefusal(source, "too many vertices");
    return Outcome::Refused;
  }
  if (!Finite(localToWorld) || !Finite(worldPlane.point) || !Finite(worldPlane.normal)) {
    LogRefusal(source, "pose or plane is not finite");
    return Outcome::Refused;
  }
  if (!plane.From(localToWorld, worldPlane)) {
    LogRefusal(source, "zero plane normal or a pose that flattens the mesh");
    return Outcome::Refused;
  }
  hasNormals = source.normals.size() == vertexCount;
  hasUvs = source.uvs.size() == vertexCount;

  // Distances, and the bounds that scale the on-plane tolerance.
  dist.resize(vertexCount);
  code.resize(vertexCount);
  lowerMap.resize(vertexCount);
  upperMap.resize(vertexCount);
  firstCut.resize(vertexCount);
  const glm::vec3* positions = source.positions.data();
  float* dists = dist.data();
  const Bounds all = DistancesAndBounds(positions, vertexCount, plane.normal, plane.offset, dists);
  const glm::vec3 mn = all.min, mx = all.max;
  // A NaN slips past the comparisons above; the count below looks for it in the distances.
  if (!Finite(mn) || !Finite(mx)) {
    LogRefusal(source, "a vertex position is not finite");
    return Outcome::Refused;
  }
  meshBounds = all;
  glm::vec3 extent = glm::max(glm::abs(mn), glm::abs(mx));
  const float eps = kOnPlaneTolerance * std::max({extent.x, extent.y, extent.z});

  // Count each side first, so the halves are sized once and a miss copies nothing.
  below = 0;
  above = 0;
  uint32_t notFinite = 0;
  for (size_t i = 0; i < vertexCount; ++i) {
    below += dists[i] < -eps;
    above += dists[i] > eps;
    notFinite += !(std::fabs(dists[i]) <= FLT_MAX);
  }
  if (notFinite != 0) {
    LogRefusal(source, "a vertex position is not finite");
    return Outcome::Refused;
  }
  if (below == 0 || above == 0) {
    return below == 0 && above > 0 ? Outcome::AllAbove : Outcome::AllBelow;
  }

  // Copy each strictly-sided vertex to its half. Vertices on the plane are copied on first
  // use, so a half never holds a vertex none of its triangles uses.
  const glm::vec3* normalsIn = hasNormals ? source.normals.data() : nullptr;
  const glm::vec2* uvsIn = hasUvs ? source.uvs.data() : nullptr;
  out.lower.positions.resize(below);
  out.upper.positions.resize(above);
  out.lower.normals.resize(hasNormals ? below : 0);
  out.upper.normals.resize(hasNormals ? above : 0);
  out.lower.uvs.resize(below);
  out.upper.uvs.resize(above);
  {
    glm::vec3* lp = out.lower.positions.data();
    glm::vec3* up = out.upper.positions.data();
    glm::vec3* ln = out.lower.normals.data();
    glm::vec3* un = out.upper.normals.data();
    glm::vec2* lu = out.lower.uvs.data();
    glm::vec2* uu = out.upper.uvs.data();
    uint32_t* codes = code.data();
    uint32_t* cutHeads = firstCut.data();
    uint32_t* lmap = lowerMap.data();
    uint32_t* umap = upperMap.data();
    // One loop per attribute set, so the per-vertex body carries no tests of its own. Vertices
    // of a mesh come in runs on one side (rows of a grid, parts of a model): each run is copied
    // in one go.
    auto copy = [&](auto withNormals, auto withUvs) {
      uint32_t nl = 0, nu = 0;
      for (size_t i = 0, j; i < vertexCount; i = j) {
        const float d0 = dists[i];
        j = i + 1;
        if (d0 < -eps) {
          while (j < vertexCount && dists[j] < -eps) ++j;
          const uint32_t run = static_cast<uint32_t>(j - i);
          std::memcpy(lp + nl, positions + i, run * sizeof(glm::vec3));
          if constexpr (withNormals) std::memcpy(ln + nl, normalsIn + i, run * sizeof(glm::vec3));
          if constexpr (withUvs)
            std::memcpy(lu + nl, uvsIn + i, run * sizeof(glm::vec2));
          else
            std::fill(lu + nl, lu + nl + run, glm::vec2(0.0f));
          for (uint32_t k = 0; k < run; ++k) {
            codes[i + k] = nl + k;
            cutHeads[i + k] = kNone;
          }
          nl += run;
        } else if (d0 > eps) {
          while (j < vertexCount && dists[j] > eps) ++j;
          const uint32_t run = static_cast<uint32_t>(j - i);
          std::memcpy(up + nu, positions + i, run * sizeof(glm::vec3));
          if constexpr (withNormals) std::memcpy(un + nu, normalsIn + i, run * sizeof(glm::vec3));
          if constexpr (withUvs)
            std::memcpy(uu + nu, uvsIn + i, run * sizeof(glm::vec2));
          else
            std::fill(uu + nu, uu + nu + run, glm::vec2(0.0f));
          for (uint32_t k = 0; k < run; ++k) codes[i + k] = kAboveTag | (nu + k);
          nu += run;
        } else {
          codes[i] = kOnPlaneTag;
          lmap[i] = kNone;
          umap[i] = kNone;
        }
      }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (normalsIn && uvsIn)
      copy(Yes{}, Yes{});
    else if (normalsIn)
      copy(Yes{}, No{});
    else if (uvsIn)
      copy(No{}, Yes{});
    else
      copy(No{}, No{});
    // Over the packed halves rather than vertex by vertex above: this way it vectorises.
    lowerBounds = PositionBounds(lp, below);
    upperBounds = PositionBounds(up, above);
  }
  return Outcome::Crossing;
}

}  // namespace engine::slicing::detail
