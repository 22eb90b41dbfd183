#pragma once
// Meshes for the slicing tests and benchmark, built in code (plus the rigged figure from the
// shared glTF test data). All are closed and wound counter-clockwise seen from outside unless
// the name says open.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/mesh.h"

namespace engine::slicing::testing {

inline constexpr float kPi = 3.14159265358979f;

inline void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  for (glm::vec3 p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.subMeshes[0].indices.push_back(base + i);
}

/// Axis-aligned box with four vertices per face (flat normals, seams at every edge).
inline Mesh Box(glm::vec3 lo, glm::vec3 hi) {
  Mesh m;
  m.name = "box";
  m.subMeshes.resize(1);
  glm::vec3 p[8];
  for (int i = 0; i < 8; ++i) {
    p[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  }
  AddQuad(m, p[0], p[2], p[3], p[1]);  // -z
  AddQuad(m, p[4], p[5], p[7], p[6]);  // +z
  AddQuad(m, p[0], p[1], p[5], p[4]);  // -y
  AddQuad(m, p[2], p[6], p[7], p[3]);  // +y
  AddQuad(m, p[0], p[4], p[6], p[2]);  // -x
  AddQuad(m, p[1], p[3], p[7], p[5]);  // +x
  m.RecalculateBounds();
  return m;
}

/// UV sphere: `stacks` latitude bands, `slices` longitude bands, 2 * slices * (stacks - 1)
/// triangles. The seam column and the poles are duplicated for uvs, at identical positions.
inline Mesh UvSphere(int stacks, int slices, float radius = 1.0f) {
  Mesh m;
  m.name = "sphere";
  m.subMeshes.resize(1);
  for (int i = 0; i <= stacks; ++i) {
    float theta = kPi * static_cast<float>(i) / static_cast<float>(stacks);
    for (int j = 0; j <= slices; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j % slices) / static_cast<float>(slices);
      glm::vec3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                  std::cos(theta));
      if (i == 0 || i == stacks) n = {0.0f, 0.0f, i == 0 ? 1.0f : -1.0f};
      m.positions.push_back(n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({static_cast<float>(j) / slices, static_cast<float>(i) / stacks});
    }
  }
  auto at = [slices](int i, int j) { return static_cast<uint32_t>(i * (slices + 1) + j); };
  std::vector<uint32_t>& idx = m.subMeshes[0].indices;
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      if (i != 0) idx.insert(idx.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
      if (i != stacks - 1) idx.insert(idx.end(), {at(i, j + 1), at(i + 1, j), at(i + 1, j + 1)});
    }
  }
  m.RecalculateBounds();
  return m;
}

/// Torus around +z: ring radius `major`, tube radius `minor`.
inline Mesh Torus(int rings, int sides, float major, float minor) {
  Mesh m;
  m.name = "torus";
  m.subMeshes.resize(1);
  for (int i = 0; i <= rings; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i % rings) / static_cast<float>(rings);
    for (int j = 0; j <= sides; ++j) {
      float b = 2.0f * kPi * static_cast<float>(j % sides) / static_cast<float>(sides);
      glm::vec3 center(std::cos(a) * major, std::sin(a) * major, 0.0f);
      glm::vec3 n(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
      m.positions.push_back(center + n * minor);
      m.normals.push_back(n);
      m.uvs.push_back({static_cast<float>(i) / rings, static_cast<float>(j) / sides});
    }
  }
  auto at = [sides](int i, int j) { return static_cast<uint32_t>(i * (sides + 1) + j); };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      m.subMeshes[0].indices.insert(
          m.subMeshes[0].indices.end(),
          {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  m.RecalculateBounds();
  return m;
}

/// L-shaped prism, z from 0 to 1: the foot [0,2]x[0,1] plus the leg [0,1]x[1,2]. Two
/// sub-meshes (sides, ends) to check that slots carry through.
inline Mesh LPrism() {
  const glm::vec2 outline[6] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  Mesh m;
  m.name = "l_prism";
  m.subMeshes.resize(2);
  for (int i = 0; i < 6; ++i) {
    glm::vec2 a = outline[i], b = outline[(i + 1) % 6];
    AddQuad(m, {a, 0.0f}, {b, 0.0f}, {b, 1.0f}, {a, 1.0f});
  }
  // Both ends fan from the reflex corner (1,1), from which the whole L is visible.
  for (float z : {0.0f, 1.0f}) {
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (glm::vec2 p : outline) {
      m.positions.push_back({p, z});
      m.normals.push_back({0.0f, 0.0f, z > 0.0f ? 1.0f : -1.0f});
      m.uvs.push_back(p * 0.5f);
    }
    for (uint32_t k : {4u, 5u, 0u, 1u}) {
      uint32_t next = (k + 1) % 6;
      if (z > 0.0f) {
        m.subMeshes[1].indices.insert(m.subMeshes[1].indices.end(),
                                      {base + 3, base + k, base + next});
      } else {
        m.subMeshes[1].indices.insert(m.subMeshes[1].indices.end(),
                                      {base + 3, base + next, base + k});
      }
    }
  }
  m.RecalculateBounds();
  return m;
}

/// Sphere with the bands around the top pole removed: an open bowl.
inline Mesh OpenBowl() {
  Mesh m = UvSphere(16, 24);
  m.name = "open_bowl";
  std::vector<uint32_t>& idx = m.subMeshes[0].indices;
  std::vector<uint32_t> kept;
  for (size_t t = 0; t < idx.size(); t += 3) {
    bool top = m.positions[idx[t]].z > 0.75f || m.positions[idx[t + 1]].z > 0.75f ||
               m.positions[idx[t + 2]].z > 0.75f;
    if (!top) kept.insert(kept.end(), idx.begin() + t, idx.begin() + t + 3);
  }
  idx = kept;
  return m;
}

/// Every triangle with its own three vertices (a flat-shaded export): nothing is shared.
inline Mesh Unwelded(const Mesh& in) {
  Mesh m;
  m.name = in.name + "_unwelded";
  m.subMeshes.resize(in.subMeshes.size());
  for (size_t s = 0; s < in.subMeshes.size(); ++s) {
    for (uint32_t i : in.subMeshes[s].indices) {
      m.subMeshes[s].indices.push_back(static_cast<uint32_t>(m.positions.size()));
      m.positions.push_back(in.positions[i]);
      if (!in.normals.empty()) m.normals.push_back(in.normals[i]);
      if (!in.uvs.empty()) m.uvs.push_back(in.uvs[i]);
    }
  }
  m.RecalculateBounds();
  return m;
}

/// Signed volume by the divergence theorem, about `origin` to keep the sums small.
inline double Volume(const Mesh& m, glm::dvec3 origin = glm::dvec3(0.0)) {
  double v = 0.0;
  for (const SubMesh& s : m.subMeshes) {
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      glm::dvec3 a = glm::dvec3(m.positions[s.indices[t]]) - origin;
      glm::dvec3 b = glm::dvec3(m.positions[s.indices[t + 1]]) - origin;
      glm::dvec3 c = glm::dvec3(m.positions[s.indices[t + 2]]) - origin;
      v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
  }
  return v;
}

}  // namespace engine::slicing::testing
