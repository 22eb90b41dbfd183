#pragma once
// The walkable surface of a level. BuildNavMesh() voxelises the meshes of the chosen layers
// into a navigation mesh that NavAgents walk on. One surface is in use at a time: the one
// built (or re-enabled with a built mesh) most recently.
//
// Levels are side views: they play in a plane of constant x, so walkable ground is a row of
// long, narrow strips along z (a few units deep in x, up to a couple of hundred long). One
// tile covers that comfortably.

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/layer_mask.h"

namespace engine {

namespace nav::detail {
struct NavRuntime;
}

class NavSurface : public Component {
 public:
  NavSurface();
  ~NavSurface() override;

  /// Layers whose MeshFilter meshes make the ground. Active objects only.
  LayerMask layers = LayerMask::All();
  /// Clearance kept from walls and edges. [Limit: >= 0] [Units: wu]
  float agentRadius = 0.3f;
  /// Headroom an agent needs; lower gaps are not walkable. [Limit: > 0] [Units: wu]
  float agentHeight = 1.8f;
  /// Highest step an agent walks up without a ramp. [Limit: >= 0] [Units: wu]
  float agentMaxClimb = 0.4f;
  /// Steepest walkable slope. [Limits: 0 < value < 90] [Units: degrees]
  float agentMaxSlope = 45.0f;
  /// Voxel size across the ground; radius / 2 is a good value. [Limit: > 0] [Units: wu]
  float cellSize = 0.15f;
  /// Voxel size vertically. [Limit: > 0] [Units: wu]
  float cellHeight = 0.1f;

  /// Builds the mesh from the scene as it is now, replacing any previous one, and makes this
  /// the surface agents use. Logs the build time and polygon count. False (one log line) when
  /// there is no geometry or nothing walkable; a previous mesh then stays in place.
  bool BuildNavMesh();
  /// Drops the mesh; agents on it stop and report that they are off the mesh.
  void RemoveNavMesh();

  bool HasNavMesh() const;
  int PolygonCount() const;
  /// Agents currently walking on this surface's mesh.
  int AgentCount() const;
  /// Nearest point of the mesh within `maxDistance` of `position` (per axis box search,
  /// then the true distance is checked). False when the mesh is absent or too far.
  bool SamplePosition(const glm::vec3& position, float maxDistance, glm::vec3* onMesh) const;

  /// The surface agents use now, or null.
  static NavSurface* Active();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Activate();
  void Deactivate();

  std::unique_ptr<nav::detail::NavRuntime> runtime_;
};

}  // namespace engine
