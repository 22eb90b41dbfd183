/*
 * Builds convex hulls of point sets and tests them from outside: every input point must be held,
 * the surface must be closed and the vertex bound kept. Check measures a hull against points and
 * returns its findings in a HullCheck, which each test then holds to its own tolerances. The
 * inputs are a seeded cloud, a sphere, the halves of a cut torus, sets without volume and a box
 * with surplus points. Success of ConvexHull is asserted before a hull is measured, because a hull
 * without triangles would leave a HullCheck at its starting values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <random>

#include "platform/slicing/convex_hull.h"
#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/test_meshes.h"
#include "tests/support/log_capture.h"

namespace engine::slicing {
namespace {

/// Largest distance of any point outside any hull face (<= 0 when all are inside), and
/// whether the hull is closed and convex: each edge meets its reverse once and every hull
/// vertex is behind every face.
struct HullCheck {
  double worstOutside = -std::numeric_limits<double>::infinity();
  bool closed = true;
  bool convex = true;
};

HullCheck Check(const Hull& hull, std::span<const glm::vec3> points, double tol) {
  HullCheck r;
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t t = 0; t + 2 < hull.indices.size(); t += 3) {
    uint32_t v[3] = {hull.indices[t], hull.indices[t + 1], hull.indices[t + 2]};
    // Edges are counted by direction. Two triangles with the same outward winding run their common
    // edge in opposite directions, so on a closed hull (a, b) and (b, a) each come up once.
    for (int k = 0; k < 3; ++k) ++edges[{v[k], v[(k + 1) % 3]}];
    glm::dvec3 a(hull.vertices[v[0]]), b(hull.vertices[v[1]]), c(hull.vertices[v[2]]);
    glm::dvec3 n = glm::cross(b - a, c - a);
    double len = glm::length(n);
    // A zero-area triangle has no normal, and dividing by its length would give NaN. Its edges are
    // already counted, so it still takes part in the closed test.
    if (len == 0.0) continue;
    n /= len;
    for (const glm::vec3& p : points) {
      r.worstOutside = std::max(r.worstOutside, glm::dot(n, glm::dvec3(p) - a));
    }
    for (const glm::vec3& p : hull.vertices) {
      if (glm::dot(n, glm::dvec3(p) - a) > tol) r.convex = false;
    }
  }
  for (const auto& [e, count] : edges) {
    auto back = edges.find({e.second, e.first});
    if (count != 1 || back == edges.end() || back->second != 1) r.closed = false;
  }
  return r;
}

// Draws from a cube and drops what falls outside the unit ball until count points are kept; the
// spike makes it count + 1. Squashing and shearing leave x at most 5 + sqrt(10), about 8.16, so
// the spike at x = 12 stands clear of the cloud and must be a hull vertex.
std::vector<glm::vec3> IrregularCloud(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<glm::vec3> points;
  while (static_cast<int>(points.size()) < count) {
    glm::vec3 p(u(rng), u(rng), u(rng));
    if (glm::length(p) > 1.0f) continue;
    // Squashed, sheared and pushed off the origin, with a spike.
    points.push_back(glm::vec3(p.x * 3.0f + p.y, p.y * 0.5f, p.z + 0.3f * p.x) +
                     glm::vec3(5, -2, 1));
  }
  points.push_back({12.0f, 0.0f, 0.0f});
  return points;
}

TEST(ConvexHull, HoldsEveryPointOfAnIrregularCloud) {
  std::vector<glm::vec3> points = IrregularCloud(2000, 7);
  Hull hull;
  ASSERT_TRUE(ConvexHull(points, 255, hull));
  EXPECT_GE(hull.vertices.size(), 4u);
  EXPECT_LE(hull.vertices.size(), 255u);
  HullCheck c = Check(hull, points, 1e-4);
  EXPECT_LE(c.worstOutside, 1e-4);
  EXPECT_TRUE(c.closed);
  EXPECT_TRUE(c.convex);
}

TEST(ConvexHull, VertexBoundHoldsAndTheHullStillContainsThePoints) {
  // Points on a sphere are all hull vertices, so the bound must cut the hull short.
  Mesh sphere = testing::UvSphere(40, 60);
  // With fewer vertices than the sphere has, a hull that still holds every point needs corners
  // outside the sphere. A bound of 8 pushes them out furthest, hence its looser limit of 2.0.
  for (int bound : {8, 32, 64}) {
    SCOPED_TRACE(bound);
    Hull hull;
    ASSERT_TRUE(ConvexHull(sphere.positions, bound, hull));
    EXPECT_LE(hull.vertices.size(), static_cast<size_t>(bound));
    HullCheck c = Check(hull, sphere.positions, 1e-4);
    EXPECT_LE(c.worstOutside, 1e-5);
    EXPECT_TRUE(c.closed);
    EXPECT_TRUE(c.convex);
    // Grown only as much as needed: no vertex far outside the unit sphere.
    for (const glm::vec3& v : hull.vertices) EXPECT_LT(glm::length(v), bound >= 32 ? 1.2f : 2.0f);
  }
}

TEST(ConvexHull, FitsEachHalfOfACut) {
  Slicer slicer;
  SplitHalves halves;
  const Mesh figure = testing::Torus(24, 12, 1.0f, 0.3f);
  ASSERT_TRUE(slicer.Split(figure, glm::mat4(1.0f), {{0.2f, 0, 0}, {1, 0.3f, 0.2f}}, halves));
  // A half's positions include its cap's vertices, so the hull has to reach right up to the cut.
  for (const Mesh* half : {&halves.lower, &halves.upper}) {
    Hull hull;
    ASSERT_TRUE(ConvexHull(half->positions, 64, hull));
    EXPECT_LE(hull.vertices.size(), 64u);
    HullCheck c = Check(hull, half->positions, 1e-4);
    EXPECT_LE(c.worstOutside, 1e-5);
    EXPECT_TRUE(c.closed);
  }
}

TEST(ConvexHull, RefusesPointsWithoutVolume) {
  Hull hull;
  std::vector<glm::vec3> flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
  EXPECT_FALSE(ConvexHull(flat, 64, hull));
  std::vector<glm::vec3> line = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  EXPECT_FALSE(ConvexHull(line, 64, hull));
  std::vector<glm::vec3> same(10, glm::vec3(1.0f));
  EXPECT_FALSE(ConvexHull(same, 64, hull));
  EXPECT_FALSE(ConvexHull(std::span<const glm::vec3>(flat).first(3), 64, hull));
  std::vector<glm::vec3> withNan = IrregularCloud(20, 1);
  withNan[4].y = std::numeric_limits<float>::quiet_NaN();
  {
    const kestrune::testing::LogCapture capture;
    EXPECT_FALSE(ConvexHull(withNan, 64, hull));
    EXPECT_FALSE(capture.lines.empty());
  }
  // The same hull went through every refusal above, so this shows that none of them left vertices
  // in it.
  EXPECT_TRUE(hull.vertices.empty());
}

TEST(ConvexHull, DuplicateAndCoplanarPointsGiveAClosedBox) {
  // A box's vertices with every corner repeated and extra points in the middle of its faces.
  Mesh box = testing::Box(glm::vec3(-1.0f), glm::vec3(2.0f, 1.0f, 0.5f));
  // (0.5, 0, 0.5) is the centre of the face z = 0.5 and (2, 0, 0) lies inside the face x = 2.
  // Neither is a corner, so the count of 8 holds only when they and the repeated corners are
  // dropped.
  std::vector<glm::vec3> points = box.positions;
  points.push_back({0.5f, 0.0f, 0.5f});
  points.push_back({2.0f, 0.0f, 0.0f});
  Hull hull;
  ASSERT_TRUE(ConvexHull(points, 64, hull));
  EXPECT_EQ(hull.vertices.size(), 8u);
  HullCheck c = Check(hull, points, 1e-5);
  EXPECT_LE(c.worstOutside, 1e-5);
  EXPECT_TRUE(c.closed);
}

}  // namespace
}  // namespace engine::slicing
