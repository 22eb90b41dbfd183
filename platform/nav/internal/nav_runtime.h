#pragma once
// Private to platform/nav: one built navigation mesh with its queries and crowd, and the
// registry through which agents reach the mesh in use.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"

namespace engine {
class NavSurface;
class NavAgent;
}  // namespace engine

namespace engine::nav::detail {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "NavAgent passes poly refs as uint");

/// Crowd capacity per mesh; a level has a few dozen enemies at most.
constexpr int kMaxAgents = 256;
/// Biggest agent radius the crowd's neighbour grid is tuned for. [Units: wu]
constexpr float kMaxAgentRadius = 1.0f;

struct NavRuntime {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;  // ours; the crowd has its own
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  int polygonCount = 0;

  NavRuntime() = default;
  NavRuntime(const NavRuntime&) = delete;
  NavRuntime& operator=(const NavRuntime&) = delete;
  ~NavRuntime() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  /// Nearest polygon and point within the half extents; false when none.
  bool FindNearest(const float* center, const float* halfExtents, dtPolyRef& ref,
                   float* point) const {
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(center, halfExtents, &filter, &ref, point)))
      return false;
    return ref != 0;
  }
};

struct Registry {
  Ref<NavSurface> active;
  NavRuntime* runtime = nullptr;  // the active surface's, or null
  /// Bumped at every change of the runtime in use; agents joined under an older serial
  /// hold crowd indices of a crowd that is gone or was emptied.
  uint64_t serial = 1;
  std::vector<Ref<NavAgent>> agents;  // enabled agents, in enable order
};

Registry& GetRegistry();

}  // namespace engine::nav::detail
