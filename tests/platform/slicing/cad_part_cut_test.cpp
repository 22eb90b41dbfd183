// Cuts of machined parts (large flat faces fanned into long thin triangles, chamfers, faces
// along the axes, coplanar neighbours) by random planes, planes through their vertices, planes
// in and across their faces and axis planes. The cut points along a flat face lie on one line
// only up to rounding: the cap must keep each of them as the side faces do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/cad_parts.h"
#include "tests/platform/slicing/test_meshes.h"

namespace engine::slicing {
namespace {

using testing::CadPart;

/// Every directed edge, after welding by position, used once each way.
std::string OpenFault(const Mesh& m) {
  std::map<std::tuple<float, float, float>, uint32_t> weld;
  std::vector<uint32_t> id(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3 p = m.positions[i] + glm::vec3(0.0f);
    id[i] = weld.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<uint32_t>(weld.size()))
                .first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (const SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      const uint32_t v[3] = {id[s.indices[t]], id[s.indices[t + 1]], id[s.indices[t + 2]]};
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) return "a triangle uses one point twice";
      for (int k = 0; k < 3; ++k) ++edges[{v[k], v[(k + 1) % 3]}];
    }
  }
  for (const auto& [e, count] : edges) {
    const auto back = edges.find({e.second, e.first});
    const int reverse = back == edges.end() ? 0 : back->second;
    if (count != 1 || reverse != 1) {
      glm::vec3 a(0.0f), b(0.0f);
      for (size_t i = 0; i < id.size(); ++i) {
        if (id[i] == e.first) a = m.positions[i];
        if (id[i] == e.second) b = m.positions[i];
      }
      return "edge (" + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
             std::to_string(a.z) + ")->(" + std::to_string(b.x) + "," + std::to_string(b.y) + "," +
             std::to_string(b.z) + ") used " + std::to_string(count) + "x, reverse " +
             std::to_string(reverse) + "x";
    }
  }
  return {};
}

/// The cap covers the section once, facing out of the half: its area seen along `outward`
/// matches the body's (so it fills the section), and a triangle turned over is only a sliver
/// whose height is within rounding of the part's coordinates (cut points on one line up to a
/// float step).
std::string CoverFault(const Mesh& half, const glm::dvec3& outward, double rounding) {
  glm::dvec3 body(0.0);
  for (size_t s = 0; s + 1 < half.subMeshes.size(); ++s) {
    const std::vector<uint32_t>& idx = half.subMeshes[s].indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      const glm::dvec3 a(half.positions[idx[t]]), b(half.positions[idx[t + 1]]),
          c(half.positions[idx[t + 2]]);
      body += 0.5 * glm::cross(b - a, c - a);
    }
  }
  double facing = 0.0;
  const std::vector<uint32_t>& cap = half.subMeshes.back().indices;
  for (size_t t = 0; t + 2 < cap.size(); t += 3) {
    const glm::dvec3 a(half.positions[cap[t]]), b(half.positions[cap[t + 1]]),
        c(half.positions[cap[t + 2]]);
    const double f = 0.5 * glm::dot(glm::cross(b - a, c - a), outward);
    facing += f;
    const double longest =
        std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    if (-2.0 * f > rounding * longest) {
      return "a triangle turned over by " + std::to_string(-2.0 * f / longest);
    }
  }
  if (std::abs(facing + glm::dot(body, outward)) > 1e-4) {
    return "cap " + std::to_string(facing) + ", section " +
           std::to_string(-glm::dot(body, outward));
  }
  return {};
}

struct PosedPart {
  std::string name;
  Mesh mesh;
  glm::mat3 axes;  // the part's own axes in its mesh space
};

void PrintTo(const PosedPart& p, std::ostream* os) { *os << p.name; }

std::vector<PosedPart> PosedParts() {
  // Along the axes far from the origin, as a part placed in a scene; and turned, so no face
  // lies along an axis and no line of cut points is straight in floats.
  const glm::mat4 placed = glm::translate(glm::mat4(1.0f), glm::vec3(12.5f, 3.0f, -40.0f));
  const glm::mat4 turned =
      glm::rotate(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(-1.7f, 0.4f, 2.2f)), 0.61f,
                              glm::vec3(0, 1, 0)),
                  0.37f, glm::normalize(glm::vec3(1, 0, 1)));
  std::vector<PosedPart> out;
  for (const CadPart& part : testing::CadParts()) {
    out.push_back({part.name + "_placed", testing::BuildCadPart(part, placed), glm::mat3(1.0f)});
    out.push_back({part.name + "_turned", testing::BuildCadPart(part, turned), glm::mat3(turned)});
  }
  return out;
}

struct CutPlane {
  const char* kind;
  glm::vec3 point;
  glm::vec3 normal;
};

std::vector<CutPlane> PlanesFor(const PosedPart& part) {
  const Mesh& m = part.mesh;
  std::mt19937 rng(20270103u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // One draw at a time: the order a constructor's arguments are worked out in is the
  // compiler's, and every compiler must cut along the same planes.
  auto unit3 = [&] {
    const float x = unit(rng), y = unit(rng), z = unit(rng);
    return glm::vec3(x, y, z);
  };
  auto direction = [&] {
    glm::vec3 d;
    do {
      d = unit3() * 2.0f - 1.0f;
    } while (glm::dot(d, d) < 0.05f || glm::dot(d, d) > 1.0f);
    return glm::normalize(d);
  };
  auto vertex = [&] { return m.positions[rng() % m.positions.size()]; };
  auto triangle = [&](glm::vec3& a, glm::vec3& b, glm::vec3& c) {
    const std::vector<uint32_t>& idx = m.subMeshes[0].indices;
    const size_t t = 3 * (rng() % (idx.size() / 3));
    a = m.positions[idx[t]];
    b = m.positions[idx[t + 1]];
    c = m.positions[idx[t + 2]];
  };
  std::vector<CutPlane> planes;
  for (int i = 0; i < 40; ++i) {
    const glm::vec3 t = unit3();
    planes.push_back({"random", m.bounds.min + t * (m.bounds.max - m.bounds.min), direction()});
  }
  for (int i = 0; i < 40; ++i) planes.push_back({"through a vertex", vertex(), direction()});
  for (int i = 0; i < 40; ++i) {
    glm::vec3 a, b, c;
    triangle(a, b, c);
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    planes.push_back({"in a face", a, n});
    // Across the face through one corner: its cut points run along the face.
    planes.push_back({"across a face", a, glm::normalize(glm::cross(n, direction()))});
    planes.push_back({"along a face edge", a, glm::normalize(glm::cross(n, b - a))});
  }
  for (int axis = 0; axis < 3; ++axis) {
    for (int i = 0; i < 10; ++i) {
      planes.push_back({"part axis through a vertex", vertex(), part.axes[axis]});
      glm::vec3 world(0.0f);
      world[axis] = 1.0f;
      planes.push_back({"world axis through a vertex", vertex(), world});
      const glm::vec3 t = unit3();
      planes.push_back(
          {"part axis", m.bounds.min + t * (m.bounds.max - m.bounds.min), part.axes[axis]});
    }
  }
  return planes;
}

class CadPartCuts : public ::testing::TestWithParam<PosedPart> {};

TEST_P(CadPartCuts, HalvesAreClosedAddUpAndTheCapCoversTheSectionOnce) {
  const PosedPart& part = GetParam();
  const Mesh& source = part.mesh;
  const glm::dvec3 centre(source.bounds.Center());
  const double volume = testing::Volume(source, centre);
  ASSERT_GT(volume, 0.0);
  ASSERT_EQ(OpenFault(source), "") << "the fixture itself is open";
  const glm::vec3 reach = glm::max(glm::abs(source.bounds.min), glm::abs(source.bounds.max));
  const double rounding = 8.0 * FLT_EPSILON * std::max({reach.x, reach.y, reach.z});
  Slicer slicer;
  SplitHalves halves;
  int cuts = 0, open = 0;
  for (const CutPlane& plane : PlanesFor(part)) {
    if (!slicer.Split(source, glm::mat4(1.0f), {plane.point, plane.normal}, halves)) continue;
    ++cuts;
    SCOPED_TRACE(std::string(plane.kind) + " (" + std::to_string(plane.point.x) + "," +
                 std::to_string(plane.point.y) + "," + std::to_string(plane.point.z) + ") n (" +
                 std::to_string(plane.normal.x) + "," + std::to_string(plane.normal.y) + "," +
                 std::to_string(plane.normal.z) + ")");
    bool closed = true;
    for (int h = 0; h < 2; ++h) {
      const Mesh& half = h == 0 ? halves.lower : halves.upper;
      SCOPED_TRACE(h == 0 ? "lower half" : "upper half");
      const std::string fault = OpenFault(half);
      EXPECT_EQ(fault, "");
      closed &= fault.empty();
      const glm::dvec3 outward = glm::dvec3(plane.normal) * (h == 0 ? 1.0 : -1.0);
      EXPECT_EQ(CoverFault(half, outward, rounding), "");
    }
    open += closed ? 0 : 2;
    const double sum =
        testing::Volume(halves.lower, centre) + testing::Volume(halves.upper, centre);
    EXPECT_NEAR(sum, volume, 1e-5 * volume) << "the halves do not add up to the part";
  }
  EXPECT_EQ(open, 0) << "open halves in " << cuts << " cuts";
  EXPECT_GT(cuts, 60);
}

INSTANTIATE_TEST_SUITE_P(Parts, CadPartCuts, ::testing::ValuesIn(PosedParts()),
                         [](const ::testing::TestParamInfo<PosedPart>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace engine::slicing
