#pragma once
// Side-view level pieces for navigation tests and benchmarks: box platforms and ramps made
// of a shared unit cube mesh, placed by their transforms as level boxes are.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace engine::navtest {

/// Unit cube centred on the origin: 24 vertices (4 per face, for flat normals), 12 triangles
/// wound counter-clockwise seen from outside.
inline MeshPtr CubeMesh() {
  static MeshPtr cube = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    m->subMeshes.resize(1);
    // Per face: outward normal n and tangents u, v with cross(u, v) = n.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
      const glm::vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
      const uint32_t base = static_cast<uint32_t>(m->positions.size());
      for (const glm::vec3& p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
        m->positions.push_back(p);
        m->normals.push_back(f[0]);
      }
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->subMeshes[0].indices.push_back(base + i);
    }
    m->RecalculateBounds();
    return m;
  }();
  return cube;
}

inline Object& Box(World& world, const std::string& name, const glm::vec3& center,
                   const glm::vec3& size, int layer = 0,
                   const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
  Object& o = world.CreateObject(name);
  o.layer = layer;
  o.GetTransform().SetPosition(center);
  o.GetTransform().SetRotation(rotation);
  o.GetTransform().SetLocalScale(size);
  o.AddComponent<MeshFilter>()->mesh = CubeMesh();
  return o;
}

/// A slab whose top face runs from `low` to `high` (points on the platforms' top edges),
/// `width` deep in x, overlapping each platform a little so the surfaces join.
inline Object& Ramp(World& world, const std::string& name, const glm::vec3& low,
                    const glm::vec3& high, float width, int layer = 0) {
  constexpr float kThickness = 0.2f, kOverlap = 0.3f;
  const glm::vec3 along = high - low;
  const glm::quat rotation = LookRotation(glm::normalize(along));
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  const glm::vec3 center = (low + high) * 0.5f - up * (kThickness * 0.5f);
  return Box(world, name, center, {width, kThickness, glm::length(along) + 2 * kOverlap}, layer,
             rotation);
}

// A level-like side view: `platforms` platforms 7 wu long every 10 wu of z, their tops
// climbing 0, 1.5, 3 and back down through 1.5, each gap bridged by a ramp; crates stand on
// every fourth platform and a backdrop on `decorLayer` behind every fifth.
// Neighbouring tops differ by 1.5 over a 3 wu gap (27 degrees): a drop straight from 3 to 0
// would be a 45 degree ramp, right on the agents' slope limit, where float rounding decides
// whether Recast keeps it.
constexpr float kPitch = 10.0f;
constexpr float kPlatformLength = 7.0f;
constexpr float kLevelDepth = 4.0f;
inline float PlatformTop(int i) {
  constexpr float kTops[4] = {0.0f, 1.5f, 3.0f, 1.5f};
  return kTops[i % 4];
}

inline void SideViewLevel(World& world, int platforms, int decorLayer) {
  for (int i = 0; i < platforms; ++i) {
    const float z0 = kPitch * static_cast<float>(i), top = PlatformTop(i);
    const std::string n = std::to_string(i);
    Box(world, "Platform" + n, {0, top - 0.5f, z0 + kPlatformLength * 0.5f},
        {kLevelDepth, 1, kPlatformLength});
    if (i + 1 < platforms)
      Ramp(world, "Ramp" + n, {0, top, z0 + kPlatformLength}, {0, PlatformTop(i + 1), z0 + kPitch},
           kLevelDepth);
    if (i % 4 == 1) Box(world, "Crate" + n, {0.8f, top + 0.5f, z0 + 3.5f}, {1, 1, 1});
    if (i % 5 == 0) Box(world, "Backdrop" + n, {-4, top + 3, z0 + 5}, {1, 8, 10}, decorLayer);
  }
}

}  // namespace engine::navtest
