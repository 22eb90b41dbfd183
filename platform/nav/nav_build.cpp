// The navigation mesh build, stage by stage in the order it runs: collect the triangles,
// configure the grid, rasterise and filter, partition into regions, trace the polygons, and
// hand them to Detour with a query and a crowd.

#include "platform/nav/internal/nav_build.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine::nav::detail {
namespace {

// Recast reports its own failures through the context; one warning per failed build is
// enough, so only errors are forwarded and the caller adds the line that names the surface.
class RecastLog : public rcContext {
 public:
  RecastLog() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError = msg;
  }
};

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

/// What a failed stage says: the stage, and Recast's own first error when it gave one.
std::string Failed(const RecastLog& log, const char* stage) {
  return std::string(stage) + (log.firstError.empty() ? "" : ": " + log.firstError);
}

// ---- Configure: the grid over the geometry's bounds, in cells of the surface's size. ----
std::optional<rcConfig> Configure(const BuildSettings& s, const Geometry& g, std::string& error) {
  const int nverts = static_cast<int>(g.verts.size() / 3);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Long strips along z: edges are split so that polygons stay a sensible length for the
  // path corridor and the detail mesh.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Headroom above the highest surface so an agent standing on top still fits.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long long>(cfg.width) * cfg.height > 64ll * 1024 * 1024) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "a grid of %d x %d cells is too big; raise cellSize", cfg.width,
                  cfg.height);
    error = buf;
    return std::nullopt;
  }
  return cfg;
}

// ---- Rasterise and filter: walkable spans, compacted for the region stage. ----
RecastPtr<rcCompactHeightfield> Rasterise(RecastLog& log, const rcConfig& cfg, const Geometry& g,
                                          std::string& error) {
  const int nverts = static_cast<int>(g.verts.size() / 3);
  const int ntris = static_cast<int>(g.tris.size() / 3);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return error = Failed(log, "out of memory for the heightfield"), nullptr;
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(),
                          ntris, areas.data());
  if (!rcRasterizeTriangles(&log, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris,
                            *solid, cfg.walkableClimb))
    return error = Failed(log, "rasterising failed"), nullptr;
  rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return error = Failed(log, "compacting the heightfield failed"), nullptr;
  return chf;
}

// ---- Regions: the walkable area shrunk by the agent radius and cut into regions. ----
bool Partition(RecastLog& log, const rcConfig& cfg, rcCompactHeightfield& chf, std::string& error) {
  if (!rcErodeWalkableArea(&log, cfg.walkableRadius, chf))
    return error = Failed(log, "erosion failed"), false;
  // Watershed regions: the best polygons for long thin strips; the monotone split would cut
  // them into slivers, and layers are meant for tiles.
  if (!rcBuildDistanceField(&log, chf)) return error = Failed(log, "distance field failed"), false;
  if (!rcBuildRegions(&log, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return error = Failed(log, "regions failed"), false;
  return true;
}

// ---- Polygons: region contours traced into polygons, with a detail mesh for heights. ----
struct Polygons {
  RecastPtr<rcPolyMesh> poly;
  RecastPtr<rcPolyMeshDetail> detail;
};

std::optional<Polygons> Trace(RecastLog& log, const rcConfig& cfg, rcCompactHeightfield& chf,
                              std::string& error) {
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&log, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return error = Failed(log, "contours failed"), std::nullopt;
  Polygons out{RecastPtr<rcPolyMesh>(rcAllocPolyMesh()), nullptr};
  if (!out.poly || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *out.poly))
    return error = Failed(log, "polygon mesh failed"), std::nullopt;
  out.detail.reset(rcAllocPolyMeshDetail());
  if (!out.detail || !rcBuildPolyMeshDetail(&log, *out.poly, chf, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *out.detail))
    return error = Failed(log, "detail mesh failed"), std::nullopt;
  if (out.poly->npolys == 0) {
    error =
        "nothing walkable (surfaces too steep, too narrow for the agent radius, or "
        "without headroom)";
    return std::nullopt;
  }
  // One area and one flag: every polygon is plain ground that the default filter accepts.
  for (int i = 0; i < out.poly->npolys; ++i) {
    out.poly->areas[i] = out.poly->areas[i] == RC_WALKABLE_AREA ? 0 : out.poly->areas[i];
    out.poly->flags[i] = 1;
  }
  return out;
}

// ---- Runtime: the polygons as a Detour mesh with a query and a crowd. ----
std::unique_ptr<NavRuntime> Runtime(const BuildSettings& s, const rcConfig& cfg,
                                    const Polygons& polygons, std::string& error) {
  const rcPolyMesh& poly = *polygons.poly;
  const rcPolyMeshDetail& detail = *polygons.detail;
  dtNavMeshCreateParams params{};
  params.verts = poly.verts;
  params.vertCount = poly.nverts;
  params.polys = poly.polys;
  params.polyAreas = poly.areas;
  params.polyFlags = poly.flags;
  params.polyCount = poly.npolys;
  params.nvp = poly.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, poly.bmin);
  rcVcopy(params.bmax, poly.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "Detour refused the polygon mesh (too many vertices for one tile?)";
    return nullptr;
  }

  auto rt = std::make_unique<NavRuntime>();
  rt->polygonCount = poly.npolys;
  rt->mesh = dtAllocNavMesh();
  if (!rt->mesh || dtStatusFailed(rt->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh frees the data only once the tile is in
    error = "navigation mesh init failed";
    return nullptr;
  }
  rt->query = dtAllocNavMeshQuery();
  if (!rt->query || dtStatusFailed(rt->query->init(rt->mesh, 4096))) {
    error = "navigation query init failed";
    return nullptr;
  }
  rt->crowd = dtAllocCrowd();
  if (!rt->crowd || !rt->crowd->init(kMaxAgents, kMaxAgentRadius, rt->mesh)) {
    error = "crowd init failed";
    return nullptr;
  }
  // Avoidance of medium quality: a handful of enemies per screen never needs more.
  dtObstacleAvoidanceParams avoid = *rt->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  rt->crowd->setObstacleAvoidanceParams(0, &avoid);
  return rt;
}

}  // namespace

// ---- Collect: every mesh on the layers, in world space. ----
Geometry CollectGeometry(const World& world, LayerMask layers) {
  Geometry g;
  for (MeshFilter* filter : world.FindAll<MeshFilter>()) {
    const Object& o = filter->GetObject();
    const Mesh* mesh = filter->mesh.get();
    if (!layers.Contains(o.layer) || !mesh || mesh->positions.empty()) continue;
    const glm::mat4 toWorld = o.GetTransform().LocalToWorld();
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const glm::vec3& p : mesh->positions) {
      glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
      g.verts.insert(g.verts.end(), {w.x, w.y, w.z});
    }
    const size_t count = mesh->positions.size();
    size_t before = g.tris.size();
    for (const SubMesh& sub : mesh->subMeshes)
      for (size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
        uint32_t a = sub.indices[i], b = sub.indices[i + 1], c = sub.indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;  // broken index: skip the face
        g.tris.insert(g.tris.end(), {base + int(a), base + int(b), base + int(c)});
      }
    if (g.tris.size() > before) ++g.meshes;
  }
  return g;
}

std::unique_ptr<NavRuntime> BuildRuntime(const BuildSettings& settings, const Geometry& geometry,
                                         std::string& error) {
  std::optional<rcConfig> cfg = Configure(settings, geometry, error);
  if (!cfg) return nullptr;
  RecastLog log;
  RecastPtr<rcCompactHeightfield> chf = Rasterise(log, *cfg, geometry, error);
  if (!chf || !Partition(log, *cfg, *chf, error)) return nullptr;
  std::optional<Polygons> polygons = Trace(log, *cfg, *chf, error);
  if (!polygons) return nullptr;
  return Runtime(settings, *cfg, *polygons, error);
}

}  // namespace engine::nav::detail
