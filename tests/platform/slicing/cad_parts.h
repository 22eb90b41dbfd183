#pragma once
// Machined parts as CAD tools export them: a profile lofted through rings (chamfer bands where
// a ring is inset), every face flat with its own vertices, end faces fanned from one corner
// into long thin triangles, side faces split at the rings into coplanar neighbours.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/mesh.h"

namespace engine::slicing::testing {

/// One ring of a loft: the profile moved in by `inset` (along its edge normals) at height z.
struct LoftRing {
  float inset;
  float z;
};

struct CadPart {
  std::string name;
  std::vector<glm::vec2> profile;  // counter-clockwise, every corner seen from corner 0
  std::vector<LoftRing> rings;     // by increasing z
};

/// The profile moved in by `d`: each corner along the bisector of its two edges' normals.
inline std::vector<glm::vec2> InsetProfile(const std::vector<glm::vec2>& p, float d) {
  if (d == 0.0f) return p;
  const size_t n = p.size();
  std::vector<glm::vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    const glm::vec2 e1 = glm::normalize(b - a), e2 = glm::normalize(c - b);
    const glm::vec2 n1(-e1.y, e1.x), n2(-e2.y, e2.x);  // inward for a counter-clockwise profile
    out[i] = b + d * (n1 + n2) / (1.0f + glm::dot(n1, n2));
  }
  return out;
}

/// The part as a mesh, posed by `pose` (baked into positions and normals).
inline Mesh BuildCadPart(const CadPart& part, const glm::mat4& pose) {
  Mesh m;
  m.name = part.name;
  m.subMeshes.resize(1);
  std::vector<uint32_t>& idx = m.subMeshes[0].indices;
  const glm::mat3 turn(pose);
  auto add = [&](glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(glm::vec3(pose * glm::vec4(p, 1.0f)));
    m.normals.push_back(glm::normalize(turn * n));
    m.uvs.push_back(glm::vec2(p.x + p.z, p.y));
    return static_cast<uint32_t>(m.positions.size() - 1);
  };
  std::vector<std::vector<glm::vec3>> rings;
  for (const LoftRing& r : part.rings) {
    std::vector<glm::vec3> ring;
    for (glm::vec2 q : InsetProfile(part.profile, r.inset)) ring.push_back({q, r.z});
    rings.push_back(ring);
  }
  const size_t n = part.profile.size();
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    for (size_t i = 0; i < n; ++i) {
      const glm::vec3 a0 = rings[k][i], b0 = rings[k][(i + 1) % n];
      const glm::vec3 a1 = rings[k + 1][i], b1 = rings[k + 1][(i + 1) % n];
      const glm::vec3 normal = glm::normalize(glm::cross(b0 - a0, a1 - a0));
      const uint32_t v0 = add(a0, normal), v1 = add(b0, normal), v2 = add(b1, normal),
                     v3 = add(a1, normal);
      idx.insert(idx.end(), {v0, v1, v2, v0, v2, v3});
    }
  }
  for (int end = 0; end < 2; ++end) {
    const std::vector<glm::vec3>& ring = end == 0 ? rings.front() : rings.back();
    const glm::vec3 normal(0.0f, 0.0f, end == 0 ? -1.0f : 1.0f);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const glm::vec3& p : ring) add(p, normal);
    for (uint32_t i = 1; i + 1 < n; ++i) {
      if (end == 0)
        idx.insert(idx.end(), {base, base + i + 1, base + i});
      else
        idx.insert(idx.end(), {base, base + i, base + i + 1});
    }
  }
  m.RecalculateBounds();
  return m;
}

/// Rectangle w x h with its corners cut by c, starting at a chamfer's end.
inline std::vector<glm::vec2> ChamferedRectangle(float w, float h, float c) {
  return {{c, 0}, {w - c, 0}, {w, c}, {w, h - c}, {w - c, h}, {c, h}, {0, h - c}, {0, c}};
}

/// Rectangle w x h with quarter circles of radius r (in `steps` pieces) at the corners.
inline std::vector<glm::vec2> RoundedRectangle(float w, float h, float r, int steps) {
  std::vector<glm::vec2> out;
  const glm::vec2 centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= steps; ++s) {
      const float a =
          (static_cast<float>(c) + static_cast<float>(s) / steps) * 1.5707963f - 1.5707963f;
      out.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return out;
}

inline std::vector<CadPart> CadParts() {
  std::vector<CadPart> parts;
  // A plate: two large flat faces, chamfered all round.
  parts.push_back({"chamfered_plate",
                   ChamferedRectangle(6.0f, 3.0f, 0.2f),
                   {{0.08f, 0.0f}, {0.0f, 0.08f}, {0.0f, 0.32f}, {0.08f, 0.4f}}});
  // A long bar with rounded edges, its sides split along its length.
  parts.push_back({"rounded_bar",
                   RoundedRectangle(5.0f, 0.8f, 0.25f, 5),
                   {{0, 0}, {0, 1.2f}, {0, 2.4f}, {0, 3.6f}}});
  // A round-cornered cover: its large faces are fans of long slivers.
  parts.push_back({"rounded_cover",
                   RoundedRectangle(4.0f, 2.5f, 0.6f, 12),
                   {{0.04f, 0.0f}, {0.0f, 0.04f}, {0.0f, 0.21f}, {0.04f, 0.25f}}});
  // An angle bracket fanned from its inner corner, chamfered ends.
  parts.push_back({"chamfered_bracket",
                   {{1.0f, 1.0f},
                    {1.0f, 3.0f},
                    {0.1f, 3.0f},
                    {0.0f, 2.9f},
                    {0.0f, 0.1f},
                    {0.1f, 0.0f},
                    {2.9f, 0.0f},
                    {3.0f, 0.1f},
                    {3.0f, 1.0f}},
                   {{0.05f, 0.0f}, {0.0f, 0.05f}, {0.0f, 1.95f}, {0.05f, 2.0f}}});
  // A block whose top and right sides are several coplanar faces in a row.
  parts.push_back({"ribbed_block",
                   {{0.0f, 0.0f},
                    {4.0f, 0.0f},
                    {4.0f, 0.3f},
                    {4.0f, 1.1f},
                    {4.0f, 2.0f},
                    {3.3f, 2.0f},
                    {2.1f, 2.0f},
                    {0.4f, 2.0f},
                    {0.0f, 2.0f}},
                   {{0, 0}, {0, 0.7f}, {0, 1.4f}}});
  return parts;
}

}  // namespace engine::slicing::testing
