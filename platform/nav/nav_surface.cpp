#include "platform/nav/nav_surface.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/nav/internal/nav_runtime.h"
#include "platform/nav/nav_agent.h"

namespace engine {
namespace nav::detail {

Registry& GetRegistry() { return Running().State<Registry>(); }

}  // namespace nav::detail

namespace {

using nav::detail::GetRegistry;
using nav::detail::NavRuntime;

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

struct Geometry {
  std::vector<float> verts;  // x, y, z per vertex, world space
  std::vector<int> tris;     // 3 per triangle
  size_t meshes = 0;
};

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

std::string Where(const NavSurface& s) { return "NavSurface on '" + s.GetObject().name + "'"; }

// Returns null with `error` set on failure.
std::unique_ptr<NavRuntime> BuildRuntime(const NavSurface& s, const Geometry& g,
                                         std::string& error) {
  const int nverts = static_cast<int>(g.verts.size() / 3);
  const int ntris = static_cast<int>(g.tris.size() / 3);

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
    return nullptr;
  }

  RecastLog ctx;
  auto fail = [&](const char* stage) {
    error = std::string(stage) + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
    return nullptr;
  };

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the heightfield");
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(),
                          ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris,
                            *solid, cfg.walkableClimb))
    return fail("rasterising failed");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compacting the heightfield failed");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion failed");
  // Watershed regions: the best polygons for long thin strips; the monotone split would cut
  // them into slivers, and layers are meant for tiles.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field failed");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("regions failed");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("contours failed");
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return fail("polygon mesh failed");
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail))
    return fail("detail mesh failed");
  if (poly->npolys == 0) {
    error =
        "nothing walkable (surfaces too steep, too narrow for the agent radius, or "
        "without headroom)";
    return nullptr;
  }
  // One area and one flag: every polygon is plain ground that the default filter accepts.
  for (int i = 0; i < poly->npolys; ++i) {
    poly->areas[i] = poly->areas[i] == RC_WALKABLE_AREA ? 0 : poly->areas[i];
    poly->flags[i] = 1;
  }

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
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
  rt->polygonCount = poly->npolys;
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
  if (!rt->crowd ||
      !rt->crowd->init(nav::detail::kMaxAgents, nav::detail::kMaxAgentRadius, rt->mesh)) {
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

bool ValidSettings(const NavSurface& s, std::string& error) {
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f))
    error = "cellSize and cellHeight must be > 0";
  else if (!(s.agentHeight > 0.0f))
    error = "agentHeight must be > 0";
  else if (!(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f))
    error = "agentRadius and agentMaxClimb must be >= 0";
  else if (!(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f))
    error = "agentMaxSlope must be between 0 and 90 degrees";
  return error.empty();
}

}  // namespace

NavSurface::NavSurface() = default;

NavSurface::~NavSurface() {
  // Runs for surfaces that never woke too (built on an inactive object), unlike OnDestroy.
  Deactivate();
}

bool NavSurface::BuildNavMesh() {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  if (!ValidSettings(*this, error)) {
    LogWarn(Where(*this) + ": navigation mesh not built: " + error);
    return false;
  }
  Geometry g = CollectGeometry(GetWorld(), layers);
  if (g.tris.empty()) {
    LogWarn(Where(*this) + ": navigation mesh not built: no mesh on its layers");
    return false;
  }
  std::unique_ptr<NavRuntime> rt = BuildRuntime(*this, g, error);
  if (!rt) {
    LogWarn(Where(*this) + ": navigation mesh not built: " + error);
    return false;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The timing goes to the debug log only, so reports of the same run stay identical.
  char buf[160];
  std::snprintf(buf, sizeof buf,
                ": navigation mesh built, %d polygons from %zu triangles of %zu meshes",
                rt->polygonCount, g.tris.size() / 3, g.meshes);
  LogInfo(Where(*this) + buf);
  std::snprintf(buf, sizeof buf, ": navigation mesh build took %.1f ms", ms);
  LogDebug(Where(*this) + buf);

  // The old crowd goes with the old mesh; agents rejoin the new one below.
  nav::detail::Registry& reg = GetRegistry();
  if (runtime_ && reg.runtime == runtime_.get()) {
    reg.runtime = nullptr;
    reg.active = nullptr;
    ++reg.serial;
  }
  runtime_ = std::move(rt);
  if (IsActiveAndEnabled()) Activate();
  return true;
}

void NavSurface::RemoveNavMesh() {
  Deactivate();
  runtime_.reset();
}

bool NavSurface::HasNavMesh() const { return runtime_ != nullptr; }
int NavSurface::PolygonCount() const { return runtime_ ? runtime_->polygonCount : 0; }

int NavSurface::AgentCount() const {
  if (!runtime_) return 0;
  int n = 0;
  for (int i = 0; i < runtime_->crowd->getAgentCount(); ++i)
    if (runtime_->crowd->getAgent(i)->active) ++n;
  return n;
}

bool NavSurface::SamplePosition(const glm::vec3& position, float maxDistance,
                                glm::vec3* onMesh) const {
  if (!runtime_ || !(maxDistance >= 0.0f)) return false;
  const float half[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref;
  glm::vec3 p;
  if (!runtime_->FindNearest(&position.x, half, ref, &p.x)) return false;
  if (glm::distance(p, position) > maxDistance) return false;
  if (onMesh) *onMesh = p;
  return true;
}

NavSurface* NavSurface::Active() { return GetRegistry().active.Get(); }

void NavSurface::OnEnable() {
  if (runtime_ && GetRegistry().runtime != runtime_.get()) Activate();
}

void NavSurface::OnDisable() { Deactivate(); }

void NavSurface::Activate() {
  nav::detail::Registry& reg = GetRegistry();
  if (reg.runtime && reg.runtime != runtime_.get())
    if (NavSurface* other = reg.active.Get()) other->Deactivate();
  reg.active = this;
  reg.runtime = runtime_.get();
  ++reg.serial;
  // Join in enable order; a copy, since a join never changes the list but stay safe.
  std::vector<Ref<NavAgent>> agents = reg.agents;
  for (Ref<NavAgent>& ref : agents)
    if (NavAgent* a = ref.Get())
      if (a->IsActiveAndEnabled() && &a->GetWorld() == &GetWorld())
        a->Join(a->GetTransform().Position());
}

void NavSurface::Deactivate() {
  nav::detail::Registry& reg = GetRegistry();
  if (!runtime_ || reg.runtime != runtime_.get()) return;
  dtCrowd* crowd = runtime_->crowd;
  for (int i = 0; i < crowd->getAgentCount(); ++i)
    if (crowd->getAgent(i)->active) crowd->removeAgent(i);
  reg.runtime = nullptr;
  reg.active = nullptr;
  ++reg.serial;
}

}  // namespace engine
