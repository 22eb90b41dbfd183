#pragma once
// Checks of a split's halves shared by the cap tests: closed and wound one way, and a cap whose
// triangles all have area, face out of the half and do not fold.

#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/mesh.h"

namespace engine::slicing::testing {

/// Every edge (after welding by position) is met by as many reverse edges: closed and wound
/// one way. Returns the first fault, empty if none.
inline std::string ClosedFault(const Mesh& m) {
  std::map<std::tuple<float, float, float>, uint32_t> weld;
  std::vector<uint32_t> id(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3& p = m.positions[i];
    id[i] = weld.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<uint32_t>(weld.size()))
                .first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (const SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      uint32_t v[3] = {id[s.indices[t]], id[s.indices[t + 1]], id[s.indices[t + 2]]};
      if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) return "triangle uses one point twice";
      for (int k = 0; k < 3; ++k) ++edges[{v[k], v[(k + 1) % 3]}];
    }
  }
  for (const auto& [e, count] : edges) {
    auto back = edges.find({e.second, e.first});
    // An edge of the mesh in the plane where two faces meet in a valley can leave a half as two
    // wedges touching along it: the edge is then used twice each way, never an odd number.
    if (back == edges.end() || back->second != count || count > 2) {
      glm::vec3 a(0.0f), b(0.0f);
      for (const auto& [key, index] : weld) {
        if (index == e.first) a = {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        if (index == e.second) b = {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
      }
      return "edge (" + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
             std::to_string(a.z) + ")-(" + std::to_string(b.x) + "," + std::to_string(b.y) + "," +
             std::to_string(b.z) + ") is used " + std::to_string(count) + "x one way and " +
             std::to_string(back == edges.end() ? 0 : back->second) + "x the other";
    }
  }
  return {};
}

/// Faults of one half's cap: empty when every triangle has area and faces out of the half, and
/// the triangles add up to `expectedArea` (when >= 0) without covering any part twice.
inline std::string CapFault(const Mesh& half, glm::dvec3 outward, double expectedArea) {
  const SubMesh& cap = half.subMeshes.back();
  double area = 0.0;
  glm::dvec3 vectorSum(0.0);
  for (size_t t = 0; t + 2 < cap.indices.size(); t += 3) {
    glm::dvec3 a(half.positions[cap.indices[t]]), b(half.positions[cap.indices[t + 1]]),
        c(half.positions[cap.indices[t + 2]]);
    glm::dvec3 v = 0.5 * glm::cross(b - a, c - a);
    double facing = glm::dot(v, outward);
    if (facing <= 1e-9) {
      return (facing < -1e-9 ? "a turned-over triangle, area " : "a zero-area triangle, area ") +
             std::to_string(facing);
    }
    area += glm::length(v);
    vectorSum += v;
  }
  if (std::abs(area - glm::length(vectorSum)) > 1e-6) return "the cap folds over itself";
  if (expectedArea >= 0.0 && std::abs(area - expectedArea) > 1e-5) {
    return "cap area " + std::to_string(area) + ", section " + std::to_string(expectedArea);
  }
  return {};
}

}  // namespace engine::slicing::testing
