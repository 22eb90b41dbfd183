/*
 * Cuts a set of named meshes by planes and checks the halves by geometry alone, without comparing
 * them to stored results. Two tables drive most of it: hand-written cases with known outcomes, and
 * planes placed from each mesh's own vertices. A successful cut goes through CheckHalves, which
 * measures sides, cap, closedness and volume against a plane that ToLocal works out apart from the
 * slicer. The single tests after them cover mirrored poses, untouched sources, interpolation,
 * buffer reuse, degenerate or bad input and material slots. TestMesh builds the meshes once and
 * shares them as const, so a test that changes a mesh works on a copy.
 */
#include "platform/slicing/slicer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/platform/slicing/figure_mesh.h"
#include "tests/platform/slicing/test_meshes.h"
#include "tests/support/external_models.h"
#include "tests/support/log_capture.h"

namespace engine::slicing {
namespace {

using testing::Volume;

// Built on the first call and kept for the whole run; an unknown name throws from at(). The key is
// separate from Mesh::name, and it is Mesh::name that CheckHalves and the tests compare when they
// relax a check for a mesh. A figure that fails to load is an empty mesh here, which the table
// tests catch by asserting that positions is not empty.
const Mesh& TestMesh(const std::string& name) {
  static const std::map<std::string, Mesh> meshes = [] {
    std::map<std::string, Mesh> m;
    m["cube"] = testing::Box(glm::vec3(-1.0f), glm::vec3(1.0f));
    m["sphere"] = testing::UvSphere(24, 32);
    m["torus"] = testing::Torus(32, 16, 1.0f, 0.35f);
    m["l_prism"] = testing::LPrism();
    m["plate"] = testing::Box({-1.0f, -1.0f, -0.005f}, {1.0f, 1.0f, 0.005f});
    m["figure"] = testing::GeneratedFigure();
    m["sphere_unwelded"] = testing::Unwelded(testing::UvSphere(12, 16));
    m["open_bowl"] = testing::OpenBowl();
    return m;
  }();
  return meshes.at(name);
}

/// The plane in the mesh's local space, worked out independently of the slicer.
struct LocalPlane {
  glm::dvec3 n;
  double d;
  // Signed, in local units because n has unit length: positive on the side the normal points to
  // (the upper half), negative in the lower half.
  double Distance(const glm::vec3& p) const { return glm::dot(n, glm::dvec3(p)) - d; }
};

LocalPlane ToLocal(const glm::mat4& pose, const Plane& world) {
  glm::dmat4 inv = glm::inverse(glm::dmat4(pose));
  glm::dvec3 p = glm::dvec3(inv * glm::dvec4(glm::dvec3(world.point), 1.0));
  // Normals go from local to world by the inverse transpose of the pose, so the way back is the
  // plain transpose. For a pose scaling x by -2, world normal (1, 0, 0) becomes (-1, 0, 0) and
  // world point x = -3 becomes x = 1.5. That gives d = -1.5 and Distance = 1.5 - x, so local x
  // above 1.5 is the lower side.
  glm::dvec3 n =
      glm::normalize(glm::transpose(glm::dmat3(glm::dmat4(pose))) * glm::dvec3(world.normal));
  return {n, glm::dot(n, p)};
}

// Works in float, as the slicer's input is float. Tests pass the rounded result to both Split and
// ToLocal, so the halves are judged against the plane the slicer really got and not the ideal one.
Plane ToWorld(const glm::mat4& pose, glm::vec3 point, glm::vec3 normal) {
  glm::vec3 p(pose * glm::vec4(point, 1.0f));
  glm::vec3 n = glm::normalize(glm::mat3(glm::transpose(glm::inverse(pose))) * normal);
  return {p, n};
}

// Longest side of the bounding box, read from the stored bounds, which must be up to date. The
// tolerances are multiples of it, so a thin plate and a large figure are held to the same relative
// accuracy.
double MeshSize(const Mesh& m) {
  glm::vec3 e = m.bounds.max - m.bounds.min;
  return std::max({e.x, e.y, e.z});
}

/// Every directed edge (after welding vertices by position) meets its reverse exactly once:
/// closed and consistently wound. Returns a description of the first fault, empty if none.
std::string ClosedFault(const Mesh& m) {
  // Positions are compared exactly, without a tolerance. Body and cap keep separate vertices for
  // their different normals, so a half counts as closed only if both carry identical coordinates
  // along the cut.
  std::map<std::tuple<float, float, float>, uint32_t> exact;
  std::vector<uint32_t> weld(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    glm::vec3 p = m.positions[i] + glm::vec3(0.0f);
    // The size is read before the insertion, so new positions get the ids 0, 1, 2 and so on, and a
    // repeated position gets back the id it had.
    auto [it, added] =
        exact.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<uint32_t>(exact.size()));
    weld[i] = it->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (const SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      uint32_t v[3] = {weld[s.indices[t]], weld[s.indices[t + 1]], weld[s.indices[t + 2]]};
      // A collapsed triangle is a fault in itself. Its edges would also confuse the count below,
      // since a corner used twice gives an edge from a vertex to itself.
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) return "triangle with a repeated corner";
      for (int k = 0; k < 3; ++k) ++edges[{v[k], v[(k + 1) % 3]}];
    }
  }
  for (const auto& [e, count] : edges) {
    auto back = edges.find({e.second, e.first});
    int reverse = back == edges.end() ? 0 : back->second;
    if (count != 1 || reverse != 1) {
      glm::vec3 a(0.0f), b(0.0f);
      // Finds coordinates for the message only. Several vertices may share an id, but they all
      // have the same position, so it does not matter which one is kept.
      for (size_t i = 0; i < weld.size(); ++i) {
        if (weld[i] == e.first) a = m.positions[i];
        if (weld[i] == e.second) b = m.positions[i];
      }
      return "edge (" + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
             std::to_string(a.z) + ")->(" + std::to_string(b.x) + "," + std::to_string(b.y) + "," +
             std::to_string(b.z) + ") used " + std::to_string(count) + "x, reverse " +
             std::to_string(reverse) + "x";
    }
  }
  return {};
}

// Sum of the triangles' normals, each as long as its triangle's area. Over a closed surface the
// sum is zero, so the body without its cap sums to the exact opposite of the cap.
glm::dvec3 AreaVector(const Mesh& m, const SubMesh& s) {
  glm::dvec3 sum(0.0);
  for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
    glm::dvec3 a(m.positions[s.indices[t]]), b(m.positions[s.indices[t + 1]]),
        c(m.positions[s.indices[t + 2]]);
    sum += 0.5 * glm::cross(b - a, c - a);
  }
  return sum;
}

// Adds up plain areas without a sign, so folded or doubled cap triangles make the sum larger
// instead of cancelling. Compared with the signed AreaVector of the body, that shows up overlaps.
// The cap is the last sub-mesh of a half.
double CapArea(const Mesh& half) {
  const SubMesh& cap = half.subMeshes.back();
  double area = 0.0;
  for (size_t t = 0; t + 2 < cap.indices.size(); t += 3) {
    glm::dvec3 a(half.positions[cap.indices[t]]), b(half.positions[cap.indices[t + 1]]),
        c(half.positions[cap.indices[t + 2]]);
    area += 0.5 * glm::length(glm::cross(b - a, c - a));
  }
  return area;
}

// Below and Above name the side of the plane on which the whole mesh lies. A plane at y = 5 facing
// +y has the cube Below it, and turning the normal around would make that Above.
enum class Expect { Cut, Below, Above };

struct Case {
  const char* mesh;
  const char* what;
  glm::vec3 point;
  glm::vec3 normal;
  Expect expect;
  double capArea = -1.0;  // exact cross-section of the faceted mesh, < 0 when not worked out
};

// GoogleTest finds this overload by argument type and uses it to print the parameter of a failed
// case, where it would otherwise dump raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.mesh << ": " << c.what; }

/// Checks one successful split against the source and the local plane.
void CheckHalves(const Mesh& source, const SplitHalves& halves, const LocalPlane& plane,
                 double expectedCapArea) {
  // An open bowl has a rim, so its halves enclose nothing: the closedness, volume and
  // body-against-cap checks are skipped for it. The side, cap orientation and cap area checks
  // still hold.
  const bool closed = source.name != "open_bowl";
  // A figure is closed parts that pass into each other (limbs into the body): the cap covers
  // their union once, so inside another part a part's cut edges border no cap, and the cap is
  // smaller than the parts' sections added up.
  const bool overlappingParts = source.name == "figure";
  const double size = MeshSize(source);
  const double tol = 1e-5 * size;
  const Mesh* both[2] = {&halves.lower, &halves.upper};
  for (int h = 0; h < 2; ++h) {
    const Mesh& half = *both[h];
    // The lower half lies where Distance is negative and its cap faces along n; the upper half is
    // the other way round. Multiplying by sign lets one set of inequalities serve both.
    const double sign = h == 0 ? 1.0 : -1.0;
    SCOPED_TRACE(h == 0 ? "lower half" : "upper half");
    // One slot for each slot of the source, then the cap. These assertions come first because the
    // code below takes back() as the cap and indexes normals and uvs by position index. A failed
    // ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(half.subMeshes.size(), source.subMeshes.size() + 1);
    ASSERT_EQ(half.normals.size(), half.positions.size());
    ASSERT_EQ(half.uvs.size(), half.positions.size());
    EXPECT_TRUE(half.joints.empty());

    for (size_t s = 0; s < half.subMeshes.size(); ++s) {
      // Must pass before any index is used, as the loops below read positions without a check of
      // their own.
      for (uint32_t i : half.subMeshes[s].indices) ASSERT_LT(i, half.positions.size());
    }
    // No triangle reaches across the plane.
    for (const SubMesh& s : half.subMeshes) {
      for (uint32_t i : s.indices) {
        ASSERT_LE(sign * plane.Distance(half.positions[i]), tol) << "vertex on the wrong side";
      }
    }
    // The cap lies in the plane, faces out of its half, and its vertices say so.
    const SubMesh& cap = half.subMeshes.back();
    EXPECT_FALSE(cap.indices.empty());
    for (size_t t = 0; t + 2 < cap.indices.size(); t += 3) {
      glm::dvec3 a(half.positions[cap.indices[t]]), b(half.positions[cap.indices[t + 1]]),
          c(half.positions[cap.indices[t + 2]]);
      // The cross product has the unit of an area, so the slack scales with size squared. It lets
      // through slivers whose direction is lost to rounding, but not a real triangle that is
      // turned over.
      EXPECT_GE(sign * glm::dot(glm::cross(b - a, c - a), plane.n), -1e-9 * size * size)
          << "cap triangle faces into its half";
    }
    for (uint32_t i : cap.indices) {
      ASSERT_NEAR(plane.Distance(half.positions[i]), 0.0, tol);
      // A dot product above 0.999 allows about 2.5 degrees between a cap vertex's normal and the
      // plane's.
      ASSERT_GT(sign * glm::dot(glm::dvec3(half.normals[i]), plane.n), 0.999);
    }
    // Each half encloses a volume.
    if (closed) {
      EXPECT_GT(Volume(half, glm::dvec3(source.bounds.Center())), 0.0);
      std::string fault = overlappingParts ? std::string() : ClosedFault(half);
      EXPECT_TRUE(fault.empty()) << fault;
      // A closed surface's area vectors cancel, so the body's say what the cap must cover.
      glm::dvec3 body(0.0);
      // Stops before the last sub-mesh, which is the cap. For the cube cut at x = 0.25 the lower
      // body sums to (-4, 0, 0), as its four sides cancel and only the face x = -1 is left. So
      // -body along n is 4, the area of the cap.
      for (size_t s = 0; s + 1 < half.subMeshes.size(); ++s)
        body += AreaVector(half, half.subMeshes[s]);
      if (overlappingParts) {
        // Where parts overlap, the body's sum counts their shared section once for each part,
        // while the cap covers it once. The sum is therefore only an upper limit.
        EXPECT_LE(CapArea(half), sign * glm::dot(-body, plane.n) + 1e-4 * size * size)
            << "cap covers some of the section twice";
      } else {
        EXPECT_NEAR(CapArea(half), sign * glm::dot(-body, plane.n), 1e-4 * size * size)
            << "cap does not cover the cross-section";
      }
    }
  }
  // Far tighter than the other area checks: both caps fill the same outline, so their areas may
  // differ by rounding alone.
  EXPECT_NEAR(CapArea(halves.lower), CapArea(halves.upper), 1e-9 * size * size);
  if (expectedCapArea >= 0.0) {
    EXPECT_NEAR(CapArea(halves.lower), expectedCapArea, 1e-4 * expectedCapArea);
  }
  if (closed) {
    // The same reference point goes into all three volumes. Taking it at the mesh's centre keeps
    // the terms small and the rounding low.
    glm::dvec3 origin(source.bounds.Center());
    double whole = Volume(source, origin);
    EXPECT_NEAR(Volume(halves.lower, origin) + Volume(halves.upper, origin), whole,
                1e-4 * std::abs(whole));
  }
}

/// Cut vertices are shared by both triangles beside the cut edge: no two body vertices in the
/// plane carry the same position, normal and uv (the sources here have no such twins).
void CheckNoDuplicateCutVertices(const SplitHalves& halves, const LocalPlane& plane, double tol) {
  for (const Mesh* half : {&halves.lower, &halves.upper}) {
    // Marks the vertices that body triangles use. Cap vertices lie at the same places on purpose,
    // with the plane's normal, and must not be counted as duplicates.
    std::vector<bool> body(half->positions.size(), false);
    for (size_t s = 0; s + 1 < half->subMeshes.size(); ++s) {
      for (uint32_t i : half->subMeshes[s].indices) body[i] = true;
    }
    std::map<std::tuple<float, float, float, float, float, float, float, float>, int> seen;
    for (size_t i = 0; i < half->positions.size(); ++i) {
      if (!body[i] || std::abs(plane.Distance(half->positions[i])) > tol) continue;
      const glm::vec3& p = half->positions[i];
      const glm::vec3& n = half->normals[i];
      const glm::vec2& uv = half->uvs[i];
      // The key holds all eight values, so two vertices at one place with different normals or
      // uvs, as along a hard edge or a texture seam, count as different and are allowed.
      int& count = seen[{p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y}];
      EXPECT_EQ(++count, 1) << "cut vertex duplicated at " << p.x << "," << p.y << "," << p.z;
    }
  }
}

// Carries no state. It ties both tests below to the same table, so each case runs once near the
// origin and once far away.
class SplitTable : public ::testing::TestWithParam<Case> {};

TEST_P(SplitTable, HalvesAreClosedAndAddUpNearTheOrigin) {
  const Case& c = GetParam();
  const Mesh& source = TestMesh(c.mesh);
  ASSERT_FALSE(source.positions.empty());
  const glm::mat4 pose(1.0f);
  // The normal goes to the slicer as written in the table, often not of unit length, such as (1,
  // 1, 1). ToLocal normalises it for the checks.
  Plane plane{c.point, c.normal};
  Slicer slicer;
  SplitHalves halves;
  bool cut = slicer.Split(source, pose, plane, halves);
  switch (c.expect) {
    case Expect::Cut:
      ASSERT_TRUE(cut);
      EXPECT_EQ(halves.side, PlaneSide::Crossing);
      CheckHalves(source, halves, ToLocal(pose, plane), c.capArea);
      // The duplicate check needs a source without twin vertices of its own, so these two meshes
      // are left out.
      if (source.name != "figure" && source.name != "sphere_unwelded") {
        CheckNoDuplicateCutVertices(halves, ToLocal(pose, plane), 1e-5 * MeshSize(source));
      }
      break;
    case Expect::Below:
    case Expect::Above:
      EXPECT_FALSE(cut);
      EXPECT_EQ(halves.side, c.expect == Expect::Below ? PlaneSide::Below : PlaneSide::Above);
      // A miss must leave both halves empty, so that a caller who reuses the SplitHalves does not
      // see the previous cut.
      EXPECT_TRUE(halves.lower.positions.empty());
      EXPECT_TRUE(halves.upper.positions.empty());
      break;
  }
}

// Far from the origin world coordinates carry only a few millimetres of precision, so the
// plane lands a hair off where it would near the origin: a plane that only grazes may then
// cut a sliver. What must hold is that every cut is as clean as near the origin.
TEST_P(SplitTable, HalvesAreAsCleanThirtyThousandUnitsAway) {
  const Case& c = GetParam();
  const Mesh& source = TestMesh(c.mesh);
  // Applied from right to left: scale, then rotation, then translation. The uneven scale matters,
  // because a normal carried over like a direction would then no longer be at right angles to its
  // plane.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), glm::vec3(30000.0f, -30000.0f, 30000.0f)) *
                         glm::rotate(glm::mat4(1.0f), 0.6f, glm::normalize(glm::vec3(1, 2, 3))) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(1.5f, 0.75f, 1.25f));
  // At 30000 neighbouring floats are about 0.002 apart, so the plane's point can shift by up to
  // about a millimetre on each axis when a unit is a metre.
  Plane plane = ToWorld(pose, c.point, c.normal);
  Slicer slicer;
  SplitHalves halves;
  bool cut = slicer.Split(source, pose, plane, halves);
  if (c.expect == Expect::Cut) {
    ASSERT_TRUE(cut);
  }
  // The shifted plane no longer meets the table's exact section, so -1.0 turns that comparison
  // off. The cap is still measured against the body.
  if (cut) CheckHalves(source, halves, ToLocal(pose, plane), -1.0);
  // A grazing plane may go either way here. If it cut, the halves were checked above; if it
  // missed, the side must still be the expected one.
  if (c.expect != Expect::Cut && !cut) {
    EXPECT_EQ(halves.side, c.expect == Expect::Below ? PlaneSide::Below : PlaneSide::Above);
  }
}

// Defined above kCases because the table uses it: variables in one file are initialised from top
// to bottom.
const double kSqrt2 = std::sqrt(2.0);
// Area of a regular n-gon of circumradius r.
double Ngon(int n, double r) { return 0.5 * n * std::sin(2.0 * M_PI / n) * r * r; }

// Areas are those of the faceted mesh, not of the smooth shape. The flat torus cut is one 32-gon
// less another: 16 * sin(2 pi / 32) * (1.35^2 - 0.65^2), about 4.37. The cube's diagonal section
// is a rectangle of 2 by 2 * sqrt(2). Keep the rows of one mesh together, because AllKindCases
// starts a new set whenever the mesh changes. Mesh and description together must be unique, as
// they form the test's name.
const Case kCases[] = {
    {"cube", "oblique through the middle", {0.1f, 0.05f, -0.1f}, {0.3f, 1.0f, 0.2f}, Expect::Cut},
    {"cube", "across an axis", {0.25f, 0.0f, 0.0f}, {1, 0, 0}, Expect::Cut, 4.0},
    {"cube",
     "along a diagonal through four corners",
     {0, 0, 0},
     {1, -1, 0},
     Expect::Cut,
     4.0 * kSqrt2},
    {"cube", "grazing one corner", {1, 1, 1}, {1, 1, 1}, Expect::Below},
    {"cube", "along the top face", {0, 0, 1}, {0, 0, 1}, Expect::Below},
    {"cube", "along the top face facing down", {0, 0, 1}, {0, 0, -1}, Expect::Above},
    {"cube", "missing above", {0, 5, 0}, {0, 1, 0}, Expect::Below},
    {"cube", "missing below", {0, -5, 0}, {0, 1, 0}, Expect::Above},
    {"sphere", "oblique through", {0.1f, 0.0f, 0.05f}, {0.4f, -0.3f, 1.0f}, Expect::Cut},
    {"sphere", "through a ring of vertices", {0, 0, 0}, {0, 0, 1}, Expect::Cut, Ngon(32, 1.0)},
    {"sphere", "near the pole", {0, 0, 0.97f}, {0, 0, 1}, Expect::Cut},
    {"sphere", "grazing the top pole", {0, 0, 1}, {0, 0, 1}, Expect::Below},
    {"sphere", "grazing the bottom pole", {0, 0, -1}, {0, 0, 1}, Expect::Above},
    {"torus",
     "flat through the ring (a hole)",
     {0, 0, 0},
     {0, 0, 1},
     Expect::Cut,
     Ngon(32, 1.35) - Ngon(32, 0.65)},
    {"torus",
     "upright through the centre (two loops)",
     {0, 0, 0},
     {1, 0, 0},
     Expect::Cut,
     2.0 * Ngon(16, 0.35)},
    {"torus", "oblique", {0.2f, 0.1f, 0.05f}, {0.2f, 0.5f, 1.0f}, Expect::Cut},
    {"torus", "upright through the tube off centre", {0.8f, 0, 0}, {1, 0, 0.1f}, Expect::Cut},
    {"torus", "grazing the top", {0, 0, 0.35f}, {0, 0, 1}, Expect::Below},
    {"l_prism", "across the concave outline", {1, 1, 0.5f}, {0, 0, 1}, Expect::Cut, 3.0},
    {"l_prism", "along the step face", {0, 1, 0}, {0, 1, 0}, Expect::Cut, 1.0},
    {"l_prism", "along the inner wall", {1, 0, 0}, {1, 0, 0}, Expect::Cut, 1.0},
    {"l_prism", "through the foot only", {1.5f, 0, 0}, {1, 0, 0}, Expect::Cut, 1.0},
    {"l_prism", "oblique", {1, 1, 0.5f}, {1, 1, 0.3f}, Expect::Cut},
    {"l_prism", "along the bottom", {0, 0, 0}, {0, 0, 1}, Expect::Above},
    {"plate", "across", {0.3f, 0, 0}, {1, 0, 0}, Expect::Cut, 0.02},
    {"plate", "through its thickness", {0, 0, 0}, {0, 0, 1}, Expect::Cut, 4.0},
    {"plate", "nearly flat", {0, 0, 0.001f}, {0.05f, 0.02f, 1.0f}, Expect::Cut},
    {"figure", "across the waist", {0, 0.95f, 0}, {0, 1, 0}, Expect::Cut},
    {"figure", "down the middle", {0, 0, 0}, {1, 0, 0}, Expect::Cut},
    {"figure", "oblique", {0.0f, 1.2f, 0.0f}, {0.3f, 1.0f, 0.2f}, Expect::Cut},
    {"figure", "above the head", {0, 2.5f, 0}, {0, 1, 0}, Expect::Below},
    {"sphere_unwelded", "oblique", {0.1f, 0.0f, 0.05f}, {0.4f, -0.3f, 1.0f}, Expect::Cut},
    {"sphere_unwelded",
     "through a ring of vertices",
     {0, 0, 0},
     {0, 0, 1},
     Expect::Cut,
     Ngon(16, 1.0)},
    {"open_bowl", "upright through the rim", {0.1f, 0, 0}, {1, 0, 0}, Expect::Cut},
    {"open_bowl", "oblique", {0, 0, 0.2f}, {0.2f, 0.6f, 1.0f}, Expect::Cut},
};

INSTANTIATE_TEST_SUITE_P(Meshes, SplitTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           // GoogleTest takes only letters, digits and underscores in a parameter
                           // name, so other characters become underscores: "cube" with "across an
                           // axis" turns into cube_across_an_axis.
                           std::string name = std::string(p.param.mesh) + "_" + p.param.what;
                           for (char& ch : name) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// Every mesh of the table against every kind of plane, placed from the mesh's own vertices:
// through its middle, grazing its outermost vertex, along an outside face, and missing it,
// each from both sides.
enum class PlaneKind { Through, GrazingVertex, AlongFace, Missing };

struct KindCase {
  const char* mesh;
  PlaneKind kind;
  bool flipped;  // normal turned around: the expected side swaps
};

void PrintTo(const KindCase& c, std::ostream* os) {
  // Indexed by the enumerator's value, so the order must follow PlaneKind. The same goes for the
  // array in KindCaseName.
  static const char* const kNames[] = {"through", "grazing a vertex", "along a face", "missing"};
  *os << c.mesh << ": " << kNames[static_cast<int>(c.kind)] << (c.flipped ? " (flipped)" : "");
}

/// The outside face with the largest area: a triangle whose plane has every vertex on its
/// inner side. False when the mesh has none (concave all round).
bool OutsideFace(const Mesh& m, glm::dvec3& point, glm::dvec3& normal) {
  const double tol = 1e-6 * MeshSize(m);
  double bestArea = 0.0;
  for (const SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      glm::dvec3 a(m.positions[s.indices[t]]), b(m.positions[s.indices[t + 1]]),
          c(m.positions[s.indices[t + 2]]);
      glm::dvec3 n = glm::cross(b - a, c - a);
      double area = 0.5 * glm::length(n);
      // Tested first because it is cheap, while the test below walks every vertex. As bestArea
      // starts at zero it also drops zero-area triangles, which could not be normalised.
      if (area <= bestArea) continue;
      n = glm::normalize(n);
      bool outside = std::all_of(m.positions.begin(), m.positions.end(), [&](const glm::vec3& p) {
        // Vertices of the face itself and of its coplanar neighbours lie at about zero, so the
        // test needs a little slack.
        return glm::dot(n, glm::dvec3(p) - a) <= tol;
      });
      if (!outside) continue;
      // The outputs are written only here, so they stay as the caller set them when no face
      // qualifies.
      bestArea = area;
      point = a;
      normal = n;
    }
  }
  return bestArea > 0.0;
}

class PlaneKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PlaneKinds, EveryMeshMeetsEveryKindOfPlane) {
  const KindCase& c = GetParam();
  const Mesh& source = TestMesh(c.mesh);
  ASSERT_FALSE(source.positions.empty());
  const glm::dvec3 oblique = glm::normalize(glm::dvec3(0.3, -0.2, 1.0));
  // Measures the mesh along a direction: the lowest and highest dot product over its vertices, and
  // the vertex that reaches the highest.
  auto support = [&](const glm::dvec3& n) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    glm::dvec3 top(0.0);
    for (const glm::vec3& p : source.positions) {
      double d = glm::dot(n, glm::dvec3(p));
      lo = std::min(lo, d);
      if (d > hi) {
        hi = d;
        top = glm::dvec3(p);
      }
    }
    return std::make_tuple(lo, hi, top);
  };
  auto [lo, hi, top] = support(oblique);
  glm::dvec3 point(0.0), normal = oblique;
  bool cuts = false;
  switch (c.kind) {
    case PlaneKind::Through:
      // oblique has unit length, so this point has the dot product (lo + hi) / 2 with it, and the
      // plane lies halfway between the mesh's two extremes.
      point = oblique * (0.5 * (lo + hi));
      cuts = true;
      break;
    case PlaneKind::GrazingVertex:
      point = top;
      break;
    case PlaneKind::AlongFace:
      // Replaces both point and normal with those of the face; the other kinds keep the oblique
      // normal. The skip leaves the test at once.
      if (!OutsideFace(source, point, normal)) GTEST_SKIP() << "no outside face";
      break;
    case PlaneKind::Missing:
      // A tenth of the mesh's extent beyond its furthest vertex, so the gap grows with the mesh.
      point = oblique * (hi + 0.1 * (hi - lo));
      break;
  }
  // Flipping the normal turns the plane's sides around; for Through it moves nothing.
  if (c.flipped) normal = -normal;
  // Rounding to float can move a grazing or face-aligned plane slightly into the mesh. The slicer
  // must still report a miss for those, not cut off a sliver.
  const Plane plane{glm::vec3(point), glm::vec3(normal)};
  Slicer slicer;
  SplitHalves halves;
  bool cut = slicer.Split(source, glm::mat4(1.0f), plane, halves);
  if (cuts) {
    ASSERT_TRUE(cut);
    EXPECT_EQ(halves.side, PlaneSide::Crossing);
    CheckHalves(source, halves, ToLocal(glm::mat4(1.0f), plane), -1.0);
    if (source.name != "figure" && source.name != "sphere_unwelded") {
      CheckNoDuplicateCutVertices(halves, ToLocal(glm::mat4(1.0f), plane), 1e-5 * MeshSize(source));
    }
  } else {
    EXPECT_FALSE(cut);
    // In the three kinds that miss, the mesh lies behind the outward normal, which is Below.
    // Flipping the normal makes it Above.
    EXPECT_EQ(halves.side, c.flipped ? PlaneSide::Above : PlaneSide::Below);
    EXPECT_TRUE(halves.lower.positions.empty());
    EXPECT_TRUE(halves.upper.positions.empty());
  }
}

std::vector<KindCase> AllKindCases() {
  std::vector<KindCase> out;
  for (const Case& c : kCases) {
    // Takes each mesh once by comparing it with the last one added, by content and not by pointer.
    // The table's 8 meshes give 8 * 4 * 2 = 64 cases.
    if (!out.empty() && std::string(out.back().mesh) == c.mesh) continue;
    for (PlaneKind kind :
         {PlaneKind::Through, PlaneKind::GrazingVertex, PlaneKind::AlongFace, PlaneKind::Missing}) {
      for (bool flipped : {false, true}) out.push_back({c.mesh, kind, flipped});
    }
  }
  return out;
}

std::string KindCaseName(const ::testing::TestParamInfo<KindCase>& info) {
  static const char* const kNames[] = {"through", "grazing_vertex", "along_face", "missing"};
  return std::string(info.param.mesh) + "_" + kNames[static_cast<int>(info.param.kind)] +
         (info.param.flipped ? "_flipped" : "");
}

INSTANTIATE_TEST_SUITE_P(Meshes, PlaneKinds, ::testing::ValuesIn(AllKindCases()), KindCaseName);

TEST(Slicer, LowerHalfIsTheSideAwayFromTheNormal) {
  Slicer slicer;
  SplitHalves halves;
  // The cube runs from -1 to 1 in z, so the cut at 0.5 leaves 1.5 units below and 0.5 above. The
  // bounds checked next also show that the slicer computes them afresh for each half.
  ASSERT_TRUE(slicer.Split(TestMesh("cube"), glm::mat4(1.0f), {{0, 0, 0.5f}, {0, 0, 1}}, halves));
  EXPECT_FLOAT_EQ(halves.lower.bounds.min.z, -1.0f);
  EXPECT_FLOAT_EQ(halves.lower.bounds.max.z, 0.5f);
  EXPECT_FLOAT_EQ(halves.upper.bounds.min.z, 0.5f);
  EXPECT_FLOAT_EQ(halves.upper.bounds.max.z, 1.0f);
}

TEST(Slicer, MirroredPoseKeepsTheSidesOfTheWorldPlane) {
  // A negative scale flips the mesh: world +x is local -x.
  glm::mat4 pose = glm::scale(glm::mat4(1.0f), glm::vec3(-2.0f, 1.0f, 1.0f));
  // The pose's negative determinant also reverses how winding reads in world space. The halves
  // stay in local space, so CheckHalves still expects each cap to face out of its half there.
  Slicer slicer;
  SplitHalves halves;
  ASSERT_TRUE(slicer.Split(TestMesh("l_prism"), pose, {{-3.0f, 0, 0}, {1, 0, 0}}, halves));
  // World x = -3 is local x = 1.5; the lower half (world x < -3) is local x > 1.5.
  EXPECT_FLOAT_EQ(halves.lower.bounds.min.x, 1.5f);
  EXPECT_FLOAT_EQ(halves.upper.bounds.max.x, 1.5f);
  CheckHalves(TestMesh("l_prism"), halves, ToLocal(pose, {{-3.0f, 0, 0}, {1, 0, 0}}), 1.0);
}

TEST(Slicer, SourceIsLeftUntouchedAndSlotsCarryThrough) {
  const Mesh& source = TestMesh("l_prism");
  // A full copy to compare with afterwards. The version is compared too, since a changed one would
  // tell caches keyed on it that the source is new.
  Mesh before = source;
  Slicer slicer;
  SplitHalves halves;
  // The plane is tilted so that it runs through the prism's ends as well as its sides, and both
  // source slots have triangles on each side of it.
  ASSERT_TRUE(slicer.Split(source, glm::mat4(1.0f), {{0, 0, 0.5f}, {0, 1, 1}}, halves));
  EXPECT_EQ(source.positions, before.positions);
  EXPECT_EQ(source.normals, before.normals);
  EXPECT_EQ(source.subMeshes[0].indices, before.subMeshes[0].indices);
  EXPECT_EQ(source.subMeshes[1].indices, before.subMeshes[1].indices);
  EXPECT_EQ(source.version, before.version);
  // Sides slot and ends slot both reach each half, then the cap.
  for (const Mesh* half : {&halves.lower, &halves.upper}) {
    ASSERT_EQ(half->subMeshes.size(), 3u);
    EXPECT_FALSE(half->subMeshes[0].indices.empty());
    EXPECT_FALSE(half->subMeshes[1].indices.empty());
    EXPECT_FALSE(half->subMeshes[2].indices.empty());
  }
}

TEST(Slicer, CutEdgesInterpolateNormalsAndUvs) {
  // On the equator of a sphere the smooth normal equals the position.
  Slicer slicer;
  SplitHalves halves;
  const Mesh& sphere = TestMesh("sphere");
  ASSERT_TRUE(slicer.Split(sphere, glm::mat4(1.0f), {{0, 0, 0.1f}, {0, 0, 1}}, halves));
  const Mesh& lower = halves.lower;
  int cutVertices = 0;
  // Reads the body's slot only, because cap vertices on the same plane carry the plane's normal. A
  // vertex comes up once for every triangle that uses it, so the count is one of uses, not of
  // distinct vertices.
  for (uint32_t i : lower.subMeshes[0].indices) {
    if (std::abs(lower.positions[i].z - 0.1f) > 1e-6f) continue;
    ++cutVertices;
    // A blend of two unit normals is shorter than one, so this holds only if the slicer normalises
    // after interpolating.
    EXPECT_NEAR(glm::length(lower.normals[i]), 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(lower.normals[i], glm::normalize(lower.positions[i])), 0.99f);
    // v runs 0 at the top pole to 1 at the bottom: z = 0.1 sits just above the middle.
    EXPECT_GT(lower.uvs[i].y, 0.45f);
    EXPECT_LT(lower.uvs[i].y, 0.5f);
  }
  // Without this the test would pass even if no vertex had been found on the plane.
  EXPECT_GT(cutVertices, 0);
}

TEST(Slicer, ReusedHalvesKeepTheirBuffers) {
  const Mesh& sphere = TestMesh("sphere");
  Slicer slicer;
  SplitHalves halves;
  Plane plane{{0.1f, 0.0f, 0.05f}, {0.4f, -0.3f, 1.0f}};
  ASSERT_TRUE(slicer.Split(sphere, glm::mat4(1.0f), plane, halves));
  // A copy, because the next cut writes over halves.lower. The raw pointers below are kept to show
  // that the buffers themselves stay in place.
  Mesh firstLower = halves.lower;
  const glm::vec3* positions = halves.lower.positions.data();
  const uint32_t* indices = halves.upper.subMeshes[0].indices.data();
  // A miss in between empties the halves but keeps their capacity.
  EXPECT_FALSE(slicer.Split(sphere, glm::mat4(1.0f), {{0, 0, 5}, {0, 0, 1}}, halves));
  // The index buffer belongs to a SubMesh, so a miss may clear the indices but must keep the slot:
  // destroying the SubMesh would free the buffer.
  ASSERT_TRUE(slicer.Split(sphere, glm::mat4(1.0f), plane, halves));
  EXPECT_EQ(halves.lower.positions.data(), positions);
  EXPECT_EQ(halves.upper.subMeshes[0].indices.data(), indices);
  EXPECT_EQ(halves.lower.positions, firstLower.positions);
  EXPECT_EQ(halves.lower.subMeshes.back().indices, firstLower.subMeshes.back().indices);
  // Same buffers and same contents, yet the version must rise, since a cache that compares
  // versions could not otherwise tell that the mesh was rebuilt.
  EXPECT_GT(halves.lower.version, firstLower.version);
}

TEST(Slicer, SourceWithoutNormalsOrUvsStillGivesRenderableHalves) {
  Mesh bare = TestMesh("torus");
  // CheckHalves asserts as many normals and uvs as positions in each half, so the slicer has to
  // supply the ones the source lacks.
  bare.normals.clear();
  bare.uvs.clear();
  Slicer slicer;
  SplitHalves halves;
  Plane plane{{0, 0, 0.1f}, {0.1f, 0, 1}};
  ASSERT_TRUE(slicer.Split(bare, glm::mat4(1.0f), plane, halves));
  CheckHalves(bare, halves, ToLocal(glm::mat4(1.0f), plane), -1.0);
}

TEST(Slicer, DegenerateTrianglesAndStrayVerticesDoNotBreakTheCut) {
  Mesh m = TestMesh("cube");
  std::vector<uint32_t>& idx = m.subMeshes[0].indices;
  // A zero-area sliver along an edge crossing the plane, a triangle with a repeated corner,
  // and an unused vertex on the far side.
  uint32_t a = idx[0], b = idx[1];
  // Uses the copies a and b, since the insertion may move the buffer they were read from. It adds
  // the triangles (a, b, b) and (a, a, a), which have no area and so leave the volume as it was.
  idx.insert(idx.end(), {a, b, b, a, a, a});
  // All three arrays grow together, so the mesh stays well formed and only the vertex itself is
  // unusual.
  m.positions.push_back({0.0f, 0.0f, 9.0f});
  m.normals.push_back({0, 0, 1});
  m.uvs.push_back({0, 0});
  Slicer slicer;
  SplitHalves halves;
  Plane plane{{0, 0, 0.2f}, {0.2f, 0.1f, 1.0f}};
  ASSERT_TRUE(slicer.Split(m, glm::mat4(1.0f), plane, halves));
  LocalPlane local = ToLocal(glm::mat4(1.0f), plane);
  double whole = Volume(m);
  // CheckHalves is not used here, because its ClosedFault reports any triangle with a repeated
  // corner and the source has such triangles on purpose. Volume, side and cap area are checked
  // directly instead.
  EXPECT_NEAR(Volume(halves.lower) + Volume(halves.upper), whole, 1e-4 * whole);
  for (uint32_t i : halves.lower.subMeshes[0].indices) {
    EXPECT_LE(local.Distance(halves.lower.positions[i]), 1e-5);
  }
  EXPECT_NEAR(CapArea(halves.lower),
              std::abs(glm::dot(AreaVector(halves.lower, halves.lower.subMeshes[0]), local.n)),
              1e-4);
}

TEST(Slicer, OnlyStrayVerticesAcrossThePlaneIsAMiss) {
  Mesh m = TestMesh("cube");
  m.positions.push_back({0.0f, 0.0f, 9.0f});  // used by no triangle
  m.normals.push_back({0, 0, 1});
  m.uvs.push_back({0, 0});
  Slicer slicer;
  SplitHalves halves;
  // The stray vertex at z = 9 is above the plane at z = 5 and the whole cube is below it. The side
  // must follow from vertices that triangles use, or this would count as a crossing.
  EXPECT_FALSE(slicer.Split(m, glm::mat4(1.0f), {{0, 0, 5}, {0, 0, 1}}, halves));
  EXPECT_EQ(halves.side, PlaneSide::Below);
}

struct BadInput {
  const char* what;
  Mesh mesh;
  glm::mat4 pose;
  Plane plane;
  // True when the refusal must write exactly one log line, false when it must write none.
  bool logs;
};

TEST(Slicer, BadInputIsRefusedWithOneLogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Mesh cube = TestMesh("cube");
  Mesh nanVertex = cube;
  nanVertex.positions[3].y = nan;
  Mesh infVertex = cube;
  infVertex.positions[5].x = -inf;
  Mesh badIndex = cube;
  // Far beyond the cube's vertices, so the slicer has to check indices before it reads positions
  // through them.
  badIndex.subMeshes[0].indices[4] = 1000;
  glm::mat4 nanPose(1.0f);
  nanPose[3].x = nan;
  // Flattens y to nothing, so the pose has no inverse and the plane cannot be brought into local
  // space.
  glm::mat4 flatPose = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 1.0f));
  const Plane through{{0, 0, 0}, {0, 0, 1}};
  // An empty mesh is the one quiet case: there is nothing to cut, but it is not treated as an
  // error.
  const BadInput cases[] = {
      {"NaN vertex", nanVertex, glm::mat4(1.0f), through, true},
      {"infinite vertex", infVertex, glm::mat4(1.0f), through, true},
      {"index out of range", badIndex, glm::mat4(1.0f), through, true},
      {"NaN pose", cube, nanPose, through, true},
      {"pose with zero scale", cube, flatPose, through, true},
      {"NaN plane point", cube, glm::mat4(1.0f), {{0, nan, 0}, {0, 0, 1}}, true},
      {"infinite plane normal", cube, glm::mat4(1.0f), {{0, 0, 0}, {0, inf, 1}}, true},
      {"zero plane normal", cube, glm::mat4(1.0f), {{0, 0, 0}, {0, 0, 0}}, true},
      {"empty mesh", Mesh{}, glm::mat4(1.0f), through, false},
  };
  Slicer slicer;
  SplitHalves halves;
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    {
      // Limited to this block so that it catches the lines of one call only; they are copied out
      // before the capture ends.
      const kestrune::testing::LogCapture capture;
      EXPECT_FALSE(slicer.Split(c.mesh, c.pose, c.plane, halves));
      log = capture.lines;
    }
    EXPECT_EQ(halves.side, PlaneSide::None);
    EXPECT_TRUE(halves.lower.positions.empty());
    // Either form of empty is accepted, since a half may keep its slots, with no indices, for
    // reuse.
    EXPECT_TRUE(halves.upper.subMeshes.empty() || halves.upper.subMeshes[0].indices.empty());
    EXPECT_EQ(log.size(), c.logs ? 1u : 0u) << (log.empty() ? "" : log.front());
  }
  // The slicer is still good for a proper cut afterwards.
  EXPECT_TRUE(slicer.Split(cube, glm::mat4(1.0f), through, halves));
}

TEST(HalfMaterials, SourceSlotsThenTheCutFace) {
  auto wood = std::make_shared<Material>();
  auto metal = std::make_shared<Material>();
  auto cut = std::make_shared<Material>();
  std::vector<MaterialPtr> slots = {wood, metal};
  // The number is the source's sub-mesh count and the result has one entry more, for the cap. Too
  // few materials repeat the last one, so 3 slots with {wood, metal} give wood, metal, metal, cut.
  // With none at all the cut material fills every slot.
  EXPECT_EQ(HalfMaterials(slots, 2, cut), (std::vector<MaterialPtr>{wood, metal, cut}));
  EXPECT_EQ(HalfMaterials(slots, 3, cut), (std::vector<MaterialPtr>{wood, metal, metal, cut}));
  EXPECT_EQ(HalfMaterials({}, 1, cut), (std::vector<MaterialPtr>{cut, cut}));
}

// A rigged figure exported by a modelling tool, when the optional outside models are present.
TEST(SlicerOutsideModels, RiggedFigureHalvesAreClosedAndAddUp) {
  KESTRUNE_EXTERNAL_MODEL_OR_SKIP(path, "gltf/RiggedFigure.gltf");
  // LoadFigure names each mesh it loads "figure", so CheckHalves applies its rules for overlapping
  // parts: the cap area has an upper limit only, and ClosedFault is not run.
  const Mesh figure = testing::LoadFigure(path);
  ASSERT_FALSE(figure.positions.empty());
  const Plane planes[] = {
      {{0, 0, 0.7f}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}}, {{0.0f, 0.0f, 1.0f}, {0.3f, 0.2f, 1.0f}}};
  Slicer slicer;
  SplitHalves halves;
  for (const Plane& plane : planes) {
    // ASSERT leaves the test on a miss, so the remaining planes are not tried and stale halves are
    // never checked.
    ASSERT_TRUE(slicer.Split(figure, glm::mat4(1.0f), plane, halves));
    CheckHalves(figure, halves, ToLocal(glm::mat4(1.0f), plane), -1.0);
  }
}

}  // namespace
}  // namespace engine::slicing
