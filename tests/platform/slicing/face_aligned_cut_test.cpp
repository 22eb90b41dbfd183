// Cuts of stepped, blocky meshes by planes that lie in their faces, pass through their vertices
// or run along their edges: the cases where the cross-section's outline and the faces lying in
// the plane touch, which a cap must survive without slivers, folds or edges used three times.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/cap_checks.h"
#include "tests/platform/slicing/test_meshes.h"

namespace engine::slicing {
namespace {

using testing::CapFault;
using testing::ClosedFault;

/// Unit cells on an integer grid; the mesh is every face between a filled and an empty cell,
/// split into one quad per cell face, so every grid line in a face is a mesh edge.
struct Blocks {
  const char* name;
  glm::ivec3 size;
  std::function<bool(int, int, int)> filled;

  bool At(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= size.x || y >= size.y || z >= size.z) return false;
    return filled(x, y, z);
  }

  Mesh Build() const {
    Mesh m;
    m.name = name;
    m.subMeshes.resize(1);
    for (int x = 0; x < size.x; ++x) {
      for (int y = 0; y < size.y; ++y) {
        for (int z = 0; z < size.z; ++z) {
          if (!At(x, y, z)) continue;
          glm::vec3 p[8];
          for (int i = 0; i < 8; ++i) {
            p[i] = glm::vec3(x + (i & 1), y + ((i >> 1) & 1), z + ((i >> 2) & 1));
          }
          if (!At(x, y, z - 1)) testing::AddQuad(m, p[0], p[2], p[3], p[1]);
          if (!At(x, y, z + 1)) testing::AddQuad(m, p[4], p[5], p[7], p[6]);
          if (!At(x, y - 1, z)) testing::AddQuad(m, p[0], p[1], p[5], p[4]);
          if (!At(x, y + 1, z)) testing::AddQuad(m, p[2], p[6], p[7], p[3]);
          if (!At(x - 1, y, z)) testing::AddQuad(m, p[0], p[4], p[6], p[2]);
          if (!At(x + 1, y, z)) testing::AddQuad(m, p[1], p[3], p[7], p[5]);
        }
      }
    }
    m.RecalculateBounds();
    return m;
  }

  /// Area of the solid's section by the plane coordinate[axis] == level: cells just below and
  /// just above it (elsewhere faces in the plane close the halves, not the cap).
  double SectionArea(int axis, int level) const {
    double area = 0.0;
    for (int x = 0; x < size.x; ++x) {
      for (int y = 0; y < size.y; ++y) {
        for (int z = 0; z < size.z; ++z) {
          glm::ivec3 c(x, y, z);
          if (c[axis] != level || !At(x, y, z)) continue;
          glm::ivec3 b = c;
          --b[axis];
          if (At(b.x, b.y, b.z)) area += 1.0;
        }
      }
    }
    return area;
  }
};

const Blocks kBlocks[] = {
    // Steps down in x and in z: the step tops in one plane meet the outline at corners.
    {"stepped_block", {4, 4, 3}, [](int x, int y, int z) { return y < 4 - std::max(x, z); }},
    {"staircase", {5, 5, 2}, [](int x, int y, int) { return y <= x; }},
    // A slot through the top and a pocket beside it, both face-aligned with the grid.
    {"slotted_box",
     {5, 3, 4},
     [](int x, int y, int z) {
       if (y == 2 && x == 2) return false;            // slot along z
       if (y >= 1 && x == 4 && z == 1) return false;  // pocket open at the top
       return true;
     }},
    // A ring of blocks around a pillar that is joined to it only at the floor: the pillar's
    // top and the ring's inner faces meet the section's outline along edges and at points.
    {"courtyard",
     {5, 3, 5},
     [](int x, int y, int z) {
       bool ring = x == 0 || x == 4 || z == 0 || z == 4;
       bool pillar = x == 2 && z == 2;
       return y == 0 || ring || (pillar && y < 2);
     }},
};

struct CutPlane {
  glm::dvec3 normal;  // unnormalised, small integers
  double offset;      // plane: dot(normal, p) == offset
};

/// Planes in every grid level of every axis, diagonals through vertices and along edges, and
/// the same a hair off (closer than the slicer tells apart from the face).
std::vector<CutPlane> PlanesFor(const Blocks& b) {
  std::vector<CutPlane> planes;
  const glm::ivec3 s = b.size;
  for (int axis = 0; axis < 3; ++axis) {
    for (int level = 0; level <= s[axis]; ++level) {
      glm::dvec3 n(0.0);
      n[axis] = 1.0;
      planes.push_back({n, static_cast<double>(level)});
      planes.push_back({-n, -static_cast<double>(level)});
      planes.push_back({n, level + 2e-7});
    }
  }
  const glm::dvec3 diagonals[] = {{1, 1, 0},  {1, -1, 0}, {1, 0, 1},  {0, 1, 1},
                                  {0, 1, -1}, {1, 1, 1},  {1, -1, 1}, {2, 1, 0}};
  for (const glm::dvec3& n : diagonals) {
    int lo = 0, hi = 0;
    for (int i = 0; i < 8; ++i) {
      glm::dvec3 corner((i & 1) ? s.x : 0, (i & 2) ? s.y : 0, (i & 4) ? s.z : 0);
      int d = static_cast<int>(glm::dot(n, corner));
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    for (int d = lo; d <= hi; ++d) planes.push_back({n, static_cast<double>(d)});
  }
  return planes;
}

double BodyArea(const Mesh& half, glm::dvec3 outward) {
  glm::dvec3 body(0.0);
  for (size_t s = 0; s + 1 < half.subMeshes.size(); ++s) {
    const std::vector<uint32_t>& idx = half.subMeshes[s].indices;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      glm::dvec3 a(half.positions[idx[t]]), b(half.positions[idx[t + 1]]),
          c(half.positions[idx[t + 2]]);
      body += 0.5 * glm::cross(b - a, c - a);
    }
  }
  return -glm::dot(body, outward);  // a closed half's area vectors cancel
}

class FaceAlignedCuts : public ::testing::TestWithParam<Blocks> {};

TEST_P(FaceAlignedCuts, CapsHaveNoSliversOrFoldsAndHalvesStayClosed) {
  const Blocks& blocks = GetParam();
  const Mesh source = blocks.Build();
  Slicer slicer;
  SplitHalves halves;
  int cuts = 0;
  // Placed in the world as it is, and turned and moved: then the plane reaches the mesh's space
  // through rounding and lies in its faces only to within it, which leaves corners a hair off
  // the line.
  const glm::mat4 turned =
      glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3.1f, -2.0f, 0.7f)), 0.5235988f,
                  glm::vec3(0, 1, 0));
  for (const glm::mat4& pose : {glm::mat4(1.0f), turned})
    for (const CutPlane& cp : PlanesFor(blocks)) {
      const double len = glm::length(cp.normal);
      const glm::dvec3 n = cp.normal / len;
      const glm::dvec3 point = n * (cp.offset / len);
      const glm::vec3 worldPoint(pose * glm::vec4(glm::vec3(point), 1.0f));
      const glm::vec3 worldNormal = glm::normalize(glm::mat3(pose) * glm::vec3(n));
      if (!slicer.Split(source, pose, {worldPoint, worldNormal}, halves)) continue;
      ++cuts;
      SCOPED_TRACE(std::string(pose == turned ? "turned, " : "") + "plane (" +
                   std::to_string(cp.normal.x) + "," + std::to_string(cp.normal.y) + "," +
                   std::to_string(cp.normal.z) + ") . p = " + std::to_string(cp.offset));
      // Axis planes exactly on a grid level have a section worked out from the cells.
      double expected = -1.0;
      int axis = -1;
      for (int k = 0; k < 3; ++k) {
        if (std::abs(cp.normal[k]) == 1.0 && glm::length(cp.normal) == 1.0) axis = k;
      }
      if (axis >= 0 && cp.offset == std::round(cp.offset)) {
        expected = blocks.SectionArea(axis, static_cast<int>(std::abs(cp.offset)));
      }
      for (int h = 0; h < 2; ++h) {
        const Mesh& half = h == 0 ? halves.lower : halves.upper;
        const glm::dvec3 outward = h == 0 ? n : -n;
        SCOPED_TRACE(h == 0 ? "lower half" : "upper half");
        EXPECT_EQ(CapFault(half, outward, expected), "");
        EXPECT_EQ(ClosedFault(half), "");
        double cap = 0.0;
        const SubMesh& capMesh = half.subMeshes.back();
        for (size_t t = 0; t + 2 < capMesh.indices.size(); t += 3) {
          glm::dvec3 a(half.positions[capMesh.indices[t]]),
              b(half.positions[capMesh.indices[t + 1]]), c(half.positions[capMesh.indices[t + 2]]);
          cap += 0.5 * glm::dot(glm::cross(b - a, c - a), outward);
        }
        EXPECT_NEAR(cap, BodyArea(half, outward), 1e-4) << "cap does not match the section";
      }
    }
  EXPECT_GT(cuts, 20);
}

INSTANTIATE_TEST_SUITE_P(Blocks, FaceAlignedCuts, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<Blocks>& p) { return p.param.name; });

}  // namespace
}  // namespace engine::slicing
