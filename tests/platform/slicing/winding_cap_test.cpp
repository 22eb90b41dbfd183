// Cuts through solids whose parts pass through each other (a limb posed inside the body) and
// through open or non-manifold meshes: the section outlines cross or nest, and the cap must
// cover the solid section once, facing out, with no triangle turned over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/cap_checks.h"
#include "tests/platform/slicing/figure_mesh.h"
#include "tests/platform/slicing/test_meshes.h"

namespace engine::slicing {
namespace {

using testing::CapFault;

struct Box {
  glm::vec3 lo, hi;
  bool Inside(const glm::dvec3& p, double margin) const {
    for (int k = 0; k < 3; ++k) {
      if (p[k] < lo[k] + margin || p[k] > hi[k] - margin) return false;
    }
    return true;
  }
};

/// Closed boxes in one mesh, each wound outward, overlapping as posed parts do.
struct Overlap {
  const char* name;
  std::vector<Box> boxes;

  Mesh Build() const {
    Mesh m;
    m.name = name;
    m.subMeshes.resize(1);
    for (const Box& b : boxes) {
      const Mesh one = testing::Box(b.lo, b.hi);
      const uint32_t base = static_cast<uint32_t>(m.positions.size());
      m.positions.insert(m.positions.end(), one.positions.begin(), one.positions.end());
      m.normals.insert(m.normals.end(), one.normals.begin(), one.normals.end());
      m.uvs.insert(m.uvs.end(), one.uvs.begin(), one.uvs.end());
      for (uint32_t i : one.subMeshes[0].indices) m.subMeshes[0].indices.push_back(base + i);
    }
    m.RecalculateBounds();
    return m;
  }
  /// 1 inside some box, 0 outside all, -1 too near a face to say.
  int Solid(const glm::dvec3& p) const {
    bool near = false;
    for (const Box& b : boxes) {
      if (b.Inside(p, 1e-4)) return 1;
      near |= b.Inside(p, -1e-4);
    }
    return near ? -1 : 0;
  }
};

void PrintTo(const Overlap& o, std::ostream* os) { *os << o.name; }

const Overlap kOverlaps[] = {
    // Outlines cross at four points.
    {"plus", {{{-2, 0, -0.5f}, {2, 1, 0.5f}}, {{-0.5f, 0, -2}, {0.5f, 1, 2}}}},
    // An arm wholly inside the body: same-turning loops, one inside the other.
    {"arm_inside", {{{-1, 0, -1}, {1, 2, 1}}, {{-0.3f, 0.5f, -0.2f}, {0.4f, 1.5f, 0.3f}}}},
    // A limb through the body, out on both sides, and a third part over both.
    {"limb_through",
     {{{-1, 0, -1}, {1, 2, 1}},
      {{-2, 0.6f, -0.25f}, {2, 1.1f, 0.25f}},
      {{0.5f, 0.3f, -1.5f}, {1.5f, 1.8f, 0.0f}}}},
    // Parts that share a face plane where they overlap.
    {"flush", {{{0, 0, 0}, {2, 1, 1}}, {{1, 0, 0}, {3, 1, 2}}}},
};

std::vector<Plane> PlanesThrough(const Mesh& m) {
  std::vector<Plane> planes;
  const glm::vec3 c = (m.bounds.min + m.bounds.max) * 0.5f;
  const glm::vec3 normals[] = {{0, 1, 0},        {1, 0, 0},         {0, 0, 1},
                               {0.3f, 1, 0.2f},  {1, 0.7f, -0.4f},  {-0.2f, 0.5f, 1},
                               {0.05f, 1, 0.0f}, {0.6f, 0.6f, 0.6f}};
  for (const glm::vec3& n : normals) {
    for (float f : {-0.31f, -0.07f, 0.0f, 0.13f, 0.37f}) {
      const glm::vec3 size = m.bounds.max - m.bounds.min;
      planes.push_back({c + f * size * glm::normalize(n), glm::normalize(n)});
    }
  }
  planes.push_back({{0, 0.6f, 0}, {0, 1, 0}});  // in the limb's bottom face
  return planes;
}

/// How many cap triangles hold each sample point of a grid in the plane, against how many
/// should (`solid`: 1 inside, 0 outside, -1 undecided, -2 at most once). Empty when they agree.
/// Samples span `extent` each way from the plane's point; those within `margin` of a cap edge
/// are passed over (a predicate that cannot tell near the outline needs one).
template <typename SolidFn>
std::string CoverFault(const Mesh& half, const Plane& plane, SolidFn solid, double extent = 4.0,
                       double margin = 0.0) {
  const glm::dvec3 n = glm::normalize(glm::dvec3(plane.normal));
  const glm::dvec3 axis = std::abs(n.x) < 0.6 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
  const glm::dvec3 u = glm::normalize(glm::cross(axis, n)), v = glm::cross(n, u);
  const glm::dvec3 o(plane.point);
  const SubMesh& cap = half.subMeshes.back();
  auto flat = [&](const glm::vec3& p) {
    const glm::dvec3 d = glm::dvec3(p) - o;
    return glm::dvec2(glm::dot(d, u), glm::dot(d, v));
  };
  auto cross = [](glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  auto nearEdge = [&](const glm::dvec2& q) {
    if (margin <= 0.0) return false;
    for (size_t t = 0; t + 2 < cap.indices.size(); t += 3) {
      for (int k = 0; k < 3; ++k) {
        const glm::dvec2 a = flat(half.positions[cap.indices[t + k]]);
        const glm::dvec2 b = flat(half.positions[cap.indices[t + (k + 1) % 3]]);
        const double along = glm::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0, 1.0);
        if (glm::distance(q, a + along * (b - a)) < margin) return true;
      }
    }
    return false;
  };
  int wrong = 0, checked = 0;
  std::string first;
  const int steps = 61;
  for (int i = 0; i < steps; ++i) {
    for (int j = 0; j < steps; ++j) {
      // Off any grid the meshes use, so no sample lands on a triangle edge.
      const glm::dvec2 s(-extent + 2 * extent * (i + 0.4142) / steps,
                         -extent + 2 * extent * (j + 0.7321) / steps);
      if (nearEdge(s)) continue;
      const int want = solid(o + s.x * u + s.y * v);
      if (want == -1) continue;
      int count = 0;
      for (size_t t = 0; t + 2 < cap.indices.size(); t += 3) {
        glm::dvec2 a = flat(half.positions[cap.indices[t]]),
                   b = flat(half.positions[cap.indices[t + 1]]),
                   c = flat(half.positions[cap.indices[t + 2]]);
        const double w = cross(a, b, c);
        const double sign = w < 0.0 ? -1.0 : 1.0;
        if (sign * cross(a, b, s) > 0.0 && sign * cross(b, c, s) > 0.0 &&
            sign * cross(c, a, s) > 0.0)
          ++count;
      }
      ++checked;
      if (want == -2 ? count > 1 : count != want) {
        if (wrong++ == 0) {
          first = "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") is covered " +
                  std::to_string(count) + "x, should be " + std::to_string(want) + "x";
        }
      }
    }
  }
  if (wrong == 0) return {};
  return std::to_string(wrong) + " of " + std::to_string(checked) + " samples wrong, first " +
         first;
}

class OverlappingParts : public ::testing::TestWithParam<Overlap> {};

// The halves' bodies are not closed against the cap here: inside the other part, a part's cut
// edges border no cap, as a posed character's do.
TEST_P(OverlappingParts, CapCoversTheSolidSectionOnceFacingOut) {
  const Overlap& shape = GetParam();
  const Mesh source = shape.Build();
  Slicer slicer;
  SplitHalves halves;
  int cuts = 0;
  for (const Plane& plane : PlanesThrough(source)) {
    if (!slicer.Split(source, glm::mat4(1.0f), plane, halves)) continue;
    ++cuts;
    SCOPED_TRACE("plane through (" + std::to_string(plane.point.x) + "," +
                 std::to_string(plane.point.y) + "," + std::to_string(plane.point.z) +
                 ") normal (" + std::to_string(plane.normal.x) + "," +
                 std::to_string(plane.normal.y) + "," + std::to_string(plane.normal.z) + ")");
    for (int h = 0; h < 2; ++h) {
      const Mesh& half = h == 0 ? halves.lower : halves.upper;
      const glm::dvec3 outward = glm::dvec3(plane.normal) * (h == 0 ? 1.0 : -1.0);
      SCOPED_TRACE(h == 0 ? "lower half" : "upper half");
      EXPECT_EQ(CapFault(half, outward, -1.0), "");
      EXPECT_EQ(CoverFault(half, plane, [&](const glm::dvec3& p) { return shape.Solid(p); }), "");
    }
  }
  EXPECT_GT(cuts, 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OverlappingParts, ::testing::ValuesIn(kOverlaps),
                         [](const ::testing::TestParamInfo<Overlap>& p) { return p.param.name; });

/// How many closed parts of `m` hold p: its generalised winding number, from the solid angles
/// its triangles span seen from p.
int PartsAround(const Mesh& m, const glm::dvec3& p) {
  double angle = 0.0;
  for (const SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      const glm::dvec3 a = glm::dvec3(m.positions[s.indices[t]]) - p,
                       b = glm::dvec3(m.positions[s.indices[t + 1]]) - p,
                       c = glm::dvec3(m.positions[s.indices[t + 2]]) - p;
      const double la = glm::length(a), lb = glm::length(b), lc = glm::length(c);
      angle += 2.0 * std::atan2(glm::dot(a, glm::cross(b, c)), la * lb * lc + glm::dot(a, b) * lc +
                                                                   glm::dot(a, c) * lb +
                                                                   glm::dot(b, c) * la);
    }
  }
  return static_cast<int>(std::lround(std::abs(angle) / (4.0 * testing::kPi)));
}

// The game's own enemy is built of closed parts whose limbs pass into the body and each other.
TEST(FigureCaps, CoverThePartsUnionOnceFacingOut) {
  const Mesh figure = testing::GeneratedFigure();
  ASSERT_FALSE(figure.positions.empty());
  const Plane planes[] = {
      {{0, 1.3f, 0}, {0, 1, 0}},           // chest and arms
      {{0, 0.95f, 0}, {0, 1, 0}},          // waist
      {{0.1f, 0, 0}, {1, 0, 0}},           // down the side of the body
      {{0, 1.2f, 0}, {0.3f, 1, 0.2f}},     // oblique
      {{0, 1.45f, 0}, {0.8f, 0.5f, 0.1f}}  // through a shoulder
  };
  Slicer slicer;
  SplitHalves halves;
  int overlapping = 0;
  for (const Plane& given : planes) {
    const Plane plane{given.point, glm::normalize(given.normal)};
    ASSERT_TRUE(slicer.Split(figure, glm::mat4(1.0f), plane, halves));
    SCOPED_TRACE("plane through (" + std::to_string(plane.point.x) + "," +
                 std::to_string(plane.point.y) + "," + std::to_string(plane.point.z) + ")");
    int most = 0;
    auto solid = [&](const glm::dvec3& p) {
      const int parts = PartsAround(figure, p);
      most = std::max(most, parts);
      return std::min(parts, 1);
    };
    for (int h = 0; h < 2; ++h) {
      const Mesh& half = h == 0 ? halves.lower : halves.upper;
      const glm::dvec3 outward = glm::dvec3(plane.normal) * (h == 0 ? 1.0 : -1.0);
      SCOPED_TRACE(h == 0 ? "lower half" : "upper half");
      EXPECT_EQ(CapFault(half, outward, -1.0), "");
      EXPECT_EQ(CoverFault(half, plane, solid, 1.0, 2e-3), "");
    }
    overlapping += most > 1;
  }
  EXPECT_GE(overlapping, 2) << "the planes should cut where parts overlap";
}

struct OpenCase {
  const char* name;
  Mesh (*build)();
};

Mesh BoxWithoutTop() {
  Mesh m = testing::Box(glm::vec3(-1.0f), glm::vec3(1.0f));
  std::vector<uint32_t>& idx = m.subMeshes[0].indices;
  idx.erase(idx.begin() + 18, idx.begin() + 24);  // the +y quad
  return m;
}

/// A tube open at both ends, its axis along z.
Mesh OpenTube() {
  Mesh m;
  m.name = "open_tube";
  m.subMeshes.resize(1);
  const int sides = 12;
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * testing::kPi * i / sides, a1 = 2 * testing::kPi * (i + 1) / sides;
    const glm::vec3 p0(std::cos(a0), std::sin(a0), -1.5f), p1(std::cos(a1), std::sin(a1), -1.5f);
    testing::AddQuad(m, p0, p1, p1 + glm::vec3(0, 0, 3), p0 + glm::vec3(0, 0, 3));
  }
  m.RecalculateBounds();
  return m;
}

/// A box with a fin on one edge: that edge has three faces.
Mesh FinnedBox() {
  Mesh m = testing::Box(glm::vec3(-1.0f), glm::vec3(1.0f));
  testing::AddQuad(m, {1, 1, -1}, {1, 1, 1}, {2, 2, 1}, {2, 2, -1});
  m.RecalculateBounds();
  return m;
}

/// Two boxes meeting along one edge only: it has four faces.
Mesh EdgeToEdge() {
  Mesh m = testing::Box(glm::vec3(-1.0f), glm::vec3(0.0f));
  const Mesh other = testing::Box(glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(1.0f, 1.0f, 0.0f));
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), other.positions.begin(), other.positions.end());
  m.normals.insert(m.normals.end(), other.normals.begin(), other.normals.end());
  m.uvs.insert(m.uvs.end(), other.uvs.begin(), other.uvs.end());
  for (uint32_t i : other.subMeshes[0].indices) m.subMeshes[0].indices.push_back(base + i);
  m.RecalculateBounds();
  return m;
}

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

const OpenCase kOpen[] = {{"box_without_top", BoxWithoutTop},
                          {"open_bowl", testing::OpenBowl},
                          {"open_tube", OpenTube},
                          {"finned_box", FinnedBox},
                          {"edge_to_edge", EdgeToEdge}};

class OpenMeshes : public ::testing::TestWithParam<OpenCase> {};

// Nothing says where an open mesh's solid is, but its best cap still faces out everywhere and
// covers no point twice.
TEST_P(OpenMeshes, BestCapHasNoTurnedOverTriangle) {
  const Mesh source = GetParam().build();
  Slicer slicer;
  SplitHalves halves;
  int cuts = 0;
  for (const Plane& plane : PlanesThrough(source)) {
    if (!slicer.Split(source, glm::mat4(1.0f), plane, halves)) continue;
    ++cuts;
    SCOPED_TRACE("plane normal (" + std::to_string(plane.normal.x) + "," +
                 std::to_string(plane.normal.y) + "," + std::to_string(plane.normal.z) +
                 ") through y " + std::to_string(plane.point.y));
    for (int h = 0; h < 2; ++h) {
      const Mesh& half = h == 0 ? halves.lower : halves.upper;
      const glm::dvec3 outward = glm::dvec3(plane.normal) * (h == 0 ? 1.0 : -1.0);
      SCOPED_TRACE(h == 0 ? "lower half" : "upper half");
      EXPECT_EQ(CapFault(half, outward, -1.0), "");
      EXPECT_EQ(CoverFault(half, plane, [](const glm::dvec3&) { return -2; }), "");
    }
  }
  EXPECT_GT(cuts, 20);
}

INSTANTIATE_TEST_SUITE_P(Meshes, OpenMeshes, ::testing::ValuesIn(kOpen),
                         [](const ::testing::TestParamInfo<OpenCase>& p) { return p.param.name; });

}  // namespace
}  // namespace engine::slicing
