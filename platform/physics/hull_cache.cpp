// Hulls of meshes, kept while the mesh lives and is unchanged, so that every collider of a
// shared mesh (props of one template) and every piece cut from it reuse one reduction.

#include <LinearMath/btConvexHullComputer.h>

#include <unordered_map>

#include "platform/core/engine_context.h"
#include "platform/core/mesh.h"
#include "platform/physics/cut_hulls.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine::physics {
namespace detail {
namespace {

struct HullEntry {
  std::weak_ptr<const Mesh> mesh;  // tells a reused address from the mesh it was made for
  uint64_t version = 0;
  std::vector<btVector3> points;  // mesh space
  std::vector<std::pair<int, int>> edges;
  bool edgesReady = false;
};

struct HullCache {
  std::unordered_map<const Mesh*, HullEntry> entries;
  size_t sweepAt = 64;
};

HullCache& Cache() { return Running().State<HullCache>(); }

bool SameMesh(const std::weak_ptr<const Mesh>& a, const MeshPtr& b) {
  return !a.owner_before(b) && !b.owner_before(a) && !a.expired();
}

// Cut pieces come and go by the hundred: forget the hulls of meshes that are gone.
void Sweep(HullCache& cache) {
  if (cache.entries.size() < cache.sweepAt) return;
  std::erase_if(cache.entries, [](const auto& e) { return e.second.mesh.expired(); });
  cache.sweepAt = std::max<size_t>(64, cache.entries.size() * 2);
}

HullEntry* Find(const MeshPtr& mesh) {
  auto& entries = Cache().entries;
  auto it = entries.find(mesh.get());
  if (it == entries.end() || !SameMesh(it->second.mesh, mesh) ||
      it->second.version != mesh->version)
    return nullptr;
  return &it->second;
}

HullEntry& Store(const MeshPtr& mesh, std::vector<btVector3> points) {
  HullCache& cache = Cache();
  Sweep(cache);
  HullEntry& e = cache.entries[mesh.get()];
  e = HullEntry{};
  e.mesh = mesh;
  e.version = mesh->version;
  e.points = std::move(points);
  return e;
}

// The corners of the hull and its edges; the points become exactly the corners.
void FindEdges(HullEntry& e) {
  e.edgesReady = true;
  if (e.points.size() < 4) return;
  btConvexHullComputer hull;
  hull.compute(&e.points[0].x(), sizeof(btVector3), static_cast<int>(e.points.size()), 0.0f, 0.0f);
  if (hull.vertices.size() < 4) return;
  std::vector<btVector3> corners;
  corners.reserve(hull.vertices.size());
  for (int i = 0; i < hull.vertices.size(); ++i) corners.push_back(hull.vertices[i]);
  e.points = std::move(corners);
  e.edges.clear();
  for (int i = 0; i < hull.edges.size(); ++i) {
    const btConvexHullComputer::Edge& edge = hull.edges[i];
    int a = edge.getSourceVertex(), b = edge.getTargetVertex();
    if (a < b) e.edges.emplace_back(a, b);  // each edge comes as two half-edges
  }
}

// The hull of `e` on one side of the plane: its corners there and where its edges cross.
std::vector<btVector3> Clip(const HullEntry& e, const btVector3& n, btScalar w, btScalar sign,
                            size_t& firstCrossing) {
  std::vector<btVector3> out;
  out.reserve(e.points.size() + e.edges.size());
  static std::vector<btScalar> side;  // scratch: no allocation once warm
  side.resize(e.points.size());
  const btScalar tolerance = 1e-6f;
  for (size_t i = 0; i < e.points.size(); ++i) {
    side[i] = sign * (e.points[i].dot(n) - w);
    if (side[i] <= tolerance) out.push_back(e.points[i]);
  }
  firstCrossing = out.size();
  for (const auto& [a, b] : e.edges) {
    const btScalar sa = side[a], sb = side[b];
    if ((sa < -tolerance && sb > tolerance) || (sa > tolerance && sb < -tolerance))
      out.push_back(e.points[a].lerp(e.points[b], sa / (sa - sb)));
  }
  return out;
}

// Over the bound by a few: drop crossing points where they crowd, one of the closest pair
// first. The source hull's corners on this side stay and the cut face keeps its spread, at a
// sliver of the cost of choosing the whole set again. At least three stay, so the cut face
// stays a face.
void DropCrowdedCrossings(std::vector<btVector3>& points, size_t firstCrossing, size_t keep) {
  while (points.size() > keep && points.size() - firstCrossing > 3) {
    size_t drop = points.size();
    btScalar closest = BT_LARGE_FLOAT;
    for (size_t i = firstCrossing; i < points.size(); ++i)
      for (size_t j = i + 1; j < points.size(); ++j) {
        const btScalar d = points[i].distance2(points[j]);
        if (d < closest) closest = d, drop = j;
      }
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

}  // namespace

const std::vector<btVector3>& MeshHull(const MeshPtr& mesh) {
  if (HullEntry* e = Find(mesh)) return e->points;
  return Store(mesh, ReducedHull(mesh->positions, kMaxHullPoints)).points;
}

}  // namespace detail

void InheritCutHulls(const MeshPtr& source, const glm::vec3& n, float w, const MeshPtr& lower,
                     const MeshPtr& upper) {
  using namespace detail;
  if (!source || source->positions.empty()) return;
  MeshHull(source);
  HullEntry* from = Find(source);
  if (!from) return;
  if (!from->edgesReady) FindEdges(*from);
  if (from->edges.empty()) return;
  const btVector3 normal = ToBt(n);
  const struct {
    const MeshPtr& piece;
    btScalar sign;
  } sides[] = {{lower, 1.0f}, {upper, -1.0f}};
  // Both clips first: a Store may move the entries, `from` among them.
  std::vector<btVector3> clipped[2];
  size_t firstCrossing[2] = {0, 0};
  for (int i = 0; i < 2; ++i)
    if (sides[i].piece) clipped[i] = Clip(*from, normal, w, sides[i].sign, firstCrossing[i]);
  for (int i = 0; i < 2; ++i) {
    std::vector<btVector3>& points = clipped[i];
    if (!sides[i].piece || points.size() < 4) continue;
    DropCrowdedCrossings(points, firstCrossing[i], kMaxHullPoints);
    if (static_cast<int>(points.size()) <= kMaxHullPoints)
      Store(sides[i].piece, std::move(points));
    else
      Store(sides[i].piece, ReducedCorners(points, kMaxHullPoints));
  }
}

void ClearHullCache() { detail::Cache() = detail::HullCache{}; }

}  // namespace engine::physics
