#pragma once
// Private to platform/nav: building a navigation mesh from a world's meshes, in Recast's
// stages (collect, configure, rasterise and filter, regions, polygons, Detour runtime); see
// nav_build.cpp, which holds them in that order.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/layer_mask.h"
#include "platform/nav/internal/nav_runtime.h"

namespace engine {
class World;
}  // namespace engine

namespace engine::nav::detail {

/// The settings a build reads from the surface. [Units: wu, deg]
struct BuildSettings {
  float cellSize = 0.0f;
  float cellHeight = 0.0f;
  float agentHeight = 0.0f;
  float agentRadius = 0.0f;
  float agentMaxClimb = 0.0f;
  float agentMaxSlope = 0.0f;
};

/// The triangles of every mesh on the surface's layers, in world space.
struct Geometry {
  std::vector<float> verts;  // x, y, z per vertex, world space
  std::vector<int> tris;     // 3 per triangle
  size_t meshes = 0;
};

Geometry CollectGeometry(const World& world, LayerMask layers);

/// Runs every stage on `geometry`; null with `error` set on failure.
std::unique_ptr<NavRuntime> BuildRuntime(const BuildSettings& settings, const Geometry& geometry,
                                         std::string& error);

}  // namespace engine::nav::detail
