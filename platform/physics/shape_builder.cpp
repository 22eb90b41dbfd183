// Bullet shapes from collider fields. Scale is baked into primitive and triangle shapes (Bullet's
// local scaling would not scale an offset centre), so a scale change rebuilds them; a hull keeps
// its points unscaled and takes a new scale in place (a shrinking half rescales every frame).

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/internal/physics_world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics::detail {
namespace {

constexpr float kTinyScale = 1e-6f;

// Evenly spread directions on the unit sphere (a Fibonacci lattice): always the same set,
// made once per count, kept both as vectors and as one array per axis (for loops the
// vectoriser can take eight directions at a time).
struct Directions {
  std::vector<btVector3> dirs;
  std::vector<float> x, y, z;
};

const Directions& SphereDirections(int count) {
  static std::unordered_map<int, Directions> made;
  Directions& d = made[count];
  if (!d.dirs.empty()) return d;
  d.dirs.reserve(count);
  const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    float y = 1.0f - 2.0f * (i + 0.5f) / count;
    float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    float a = golden * i;
    d.dirs.emplace_back(r * std::cos(a), y, r * std::sin(a));
    d.x.push_back(d.dirs.back().x());
    d.y.push_back(d.dirs.back().y());
    d.z.push_back(d.dirs.back().z());
  }
  return d;
}

// For each direction, the first point furthest along it. Eight directions per pass over the
// points, in plain arrays, so the compiler keeps them in vector registers.
void Extremes(const std::vector<btVector3>& points, const std::vector<btVector3>& dirs,
              std::vector<btScalar>& reach, std::vector<int>& extreme) {
  constexpr int kLanes = 8;
  const size_t n = dirs.size();
  const int count = static_cast<int>(points.size());
  reach.assign(n, 0.0f);
  extreme.assign(n, 0);
  static std::vector<float> xs, ys, zs;  // scratch: no allocation once warm
  xs.resize(points.size());
  ys.resize(points.size());
  zs.resize(points.size());
  for (int i = 0; i < count; ++i) {
    xs[i] = points[i].x();
    ys[i] = points[i].y();
    zs[i] = points[i].z();
  }
  for (size_t j0 = 0; j0 < n; j0 += kLanes) {
    float dx[kLanes] = {}, dy[kLanes] = {}, dz[kLanes] = {}, best[kLanes];
    int arg[kLanes] = {};
    for (int k = 0; k < kLanes; ++k) {
      best[k] = -BT_LARGE_FLOAT;
      if (j0 + k < n) {
        dx[k] = dirs[j0 + k].x();
        dy[k] = dirs[j0 + k].y();
        dz[k] = dirs[j0 + k].z();
      }
    }
    for (int i = 0; i < count; ++i) {
      const float x = xs[i], y = ys[i], z = zs[i];
      for (int k = 0; k < kLanes; ++k) {
        const float d = x * dx[k] + y * dy[k] + z * dz[k];
        const bool further = d > best[k];
        best[k] = further ? d : best[k];
        arg[k] = further ? i : arg[k];
      }
    }
    for (int k = 0; k < kLanes && j0 + k < n; ++k) {
      reach[j0 + k] = best[k];
      extreme[j0 + k] = arg[k];
    }
  }
}

// Greedy choice of at most `maxPoints` of `points` whose hull stays close to theirs: over a
// fixed set of directions, add the point furthest along the direction where the chosen hull
// falls shortest of the full one, until it falls short nowhere or the bound is reached. A
// point furthest along some direction is a corner of the exact hull, so that hull (the costly
// part of a cut) is never computed.
std::vector<btVector3> GreedyHull(const std::vector<btVector3>& points, int maxPoints,
                                  int directions) {
  const Directions& d = SphereDirections(directions);
  const size_t n = d.dirs.size();
  static std::vector<btScalar> reach, chosen;
  static std::vector<int> extreme;
  chosen.assign(n, -BT_LARGE_FLOAT);
  Extremes(points, d.dirs, reach, extreme);
  const float *dx = d.x.data(), *dy = d.y.data(), *dz = d.z.data();
  const btScalar* full = reach.data();
  btScalar* got = chosen.data();
  std::vector<btVector3> out;
  out.reserve(maxPoints);
  while (static_cast<int>(out.size()) < maxPoints) {
    size_t worst = n;
    btScalar worstGap = 1e-7f;
    for (size_t j = 0; j < n; ++j)
      if (full[j] - got[j] > worstGap) {
        worstGap = full[j] - got[j];
        worst = j;
      }
    if (worst == n) break;
    const btVector3& p = points[extreme[worst]];
    out.push_back(p);
    const float px = p.x(), py = p.y(), pz = p.z();
    for (size_t j = 0; j < n; ++j) got[j] = std::max(got[j], px * dx[j] + py * dy[j] + pz * dz[j]);
  }
  return out;
}

}  // namespace

std::vector<btVector3> ReducedHull(const std::vector<glm::vec3>& points, int maxPoints) {
  if (points.empty() || maxPoints < 1) return {};
  std::vector<btVector3> all;
  all.reserve(points.size());
  for (const glm::vec3& p : points) all.push_back(ToBt(p));
  if (static_cast<int>(all.size()) <= maxPoints) {
    // Few enough already: only drop the points inside.
    std::vector<btVector3> corners;
    if (all.size() >= 4) {
      btConvexHullComputer hull;
      hull.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0.0f, 0.0f);
      for (int i = 0; i < hull.vertices.size(); ++i) corners.push_back(hull.vertices[i]);
    }
    return corners.empty() ? all : corners;  // a degenerate set keeps its points
  }
  return GreedyHull(all, maxPoints, std::max(128, 6 * maxPoints));
}

std::vector<btVector3> ReducedCorners(const std::vector<btVector3>& corners, int maxPoints) {
  if (static_cast<int>(corners.size()) <= maxPoints) return corners;
  // Every point is a corner already; a coarser set of directions is enough to choose among
  // a few dozen of them.
  return GreedyHull(corners, maxPoints, 3 * maxPoints);
}

const MeshPtr& ResolveMesh(MeshCollider& m) {
  static const MeshPtr kNone;
  if (m.sharedMesh) return m.sharedMesh;
  Ref<MeshFilter>& filter = Access::Filter(m);
  if (!filter || &filter->GetObject() != &m.GetObject())
    filter = m.GetObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh : kNone;
}

ShapeParams ParamsOf(Collider& c, const Mesh* mesh, bool forceConvex) {
  ShapeParams p;
  p.shape = c.GetShape();
  switch (p.shape) {
    case Collider::Shape::Box: {
      auto& b = static_cast<BoxCollider&>(c);
      p.center = b.Center();
      p.size = b.Size();
      break;
    }
    case Collider::Shape::Sphere: {
      auto& s = static_cast<SphereCollider&>(c);
      p.center = s.Center();
      p.radius = s.Radius();
      break;
    }
    case Collider::Shape::Capsule: {
      auto& k = static_cast<CapsuleCollider&>(c);
      p.center = k.Center();
      p.radius = k.Radius();
      p.height = k.Height();
      p.direction = std::clamp(k.Direction(), 0, 2);
      break;
    }
    case Collider::Shape::Mesh: {
      auto& m = static_cast<MeshCollider&>(c);
      p.mesh = mesh;
      p.meshVersion = mesh ? mesh->version : 0;
      p.convex = m.convex || forceConvex;
      break;
    }
  }
  return p;
}

static void ReleaseShape(ColliderRec& c) {
  c.shape.reset();
  c.triArray.reset();
  c.offset = btTransform::getIdentity();
}

bool RescaleHull(ColliderRec& c, const glm::vec3& scale) {
  const glm::vec3 s = glm::abs(scale);
  if (!c.shape || c.built.shape != Collider::Shape::Mesh || !c.built.convex || s.x < kTinyScale ||
      s.y < kTinyScale || s.z < kTinyScale)
    return false;
  static_cast<btConvexHullShape&>(*c.shape).setLocalScaling(ToBt(scale));
  c.offset = btTransform(btQuaternion::getIdentity(), ToBt(c.hullCentre * scale));
  return true;
}

bool BuildShape(ColliderRec& c, const ShapeParams& p, const MeshPtr& mesh, const glm::vec3& scale) {
  ReleaseShape(c);
  glm::vec3 s = glm::abs(scale);
  if (s.x < kTinyScale || s.y < kTinyScale || s.z < kTinyScale) return false;
  btTransform centre(btQuaternion::getIdentity(), ToBt(p.center * scale));
  switch (p.shape) {
    case Collider::Shape::Box:
      if (p.size.x <= 0.0f || p.size.y <= 0.0f || p.size.z <= 0.0f) return false;
      {
        glm::vec3 half = p.size * 0.5f * s;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // Bullet keeps the margin inside a box; a thin box needs a thinner one.
        box->setMargin(std::min({0.04f, 0.5f * half.x, 0.5f * half.y, 0.5f * half.z}));
        c.shape = std::move(box);
        c.offset = centre;
      }
      return true;
    case Collider::Shape::Sphere:
      if (p.radius <= 0.0f) return false;
      c.shape = std::make_unique<btSphereShape>(p.radius * std::max({s.x, s.y, s.z}));
      c.offset = centre;
      return true;
    case Collider::Shape::Capsule: {
      if (p.radius <= 0.0f || p.height <= 0.0f) return false;
      int axis = p.direction;
      float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float r = p.radius * radial;
      float length = p.height * s[axis];
      float cylinder = length - 2.0f * r;
      if (cylinder <= 1e-5f) {
        c.shape = std::make_unique<btSphereShape>(r);
      } else if (axis == 0) {
        c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      } else if (axis == 1) {
        c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      } else {
        c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      }
      c.offset = centre;
      return true;
    }
    case Collider::Shape::Mesh:
      break;
  }
  if (!mesh || mesh->positions.empty()) return false;
  if (p.convex) {
    if (c.hullMesh != mesh.get() || c.hullVersion != mesh->version || c.hullPoints.empty()) {
      c.hullPoints = MeshHull(mesh);
      btVector3 sum(0, 0, 0);
      for (const btVector3& v : c.hullPoints) sum += v;
      c.hullCentre =
          c.hullPoints.empty() ? glm::vec3(0.0f) : ToGlm(sum / btScalar(c.hullPoints.size()));
      for (btVector3& v : c.hullPoints) v -= ToBt(c.hullCentre);
      c.hullMesh = mesh.get();
      c.hullVersion = mesh->version;
    }
    if (c.hullPoints.empty()) return false;
    // Handed over at once: adding points one by one regrows the shape's array about six times.
    auto hull = std::make_unique<btConvexHullShape>(&c.hullPoints[0].x(),
                                                    static_cast<int>(c.hullPoints.size()),
                                                    static_cast<int>(sizeof(btVector3)));
    hull->setMargin(kHullMargin);
    c.shape = std::move(hull);
    return RescaleHull(c, scale);
  }
  // Exact triangles, scale baked in, in the object's frame.
  c.triVerts.clear();
  c.triIndices.clear();
  c.triVerts.reserve(mesh->positions.size() * 3);
  for (const glm::vec3& v : mesh->positions) {
    glm::vec3 w = v * scale;
    c.triVerts.insert(c.triVerts.end(), {w.x, w.y, w.z});
  }
  const uint32_t count = static_cast<uint32_t>(mesh->positions.size());
  for (const SubMesh& sub : mesh->subMeshes)
    for (size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
      uint32_t a = sub.indices[i], b = sub.indices[i + 1], d = sub.indices[i + 2];
      if (a >= count || b >= count || d >= count) continue;
      c.triIndices.insert(c.triIndices.end(), {int(a), int(b), int(d)});
    }
  if (c.triIndices.empty()) return false;
  c.triArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(c.triIndices.size() / 3), c.triIndices.data(),
      3 * static_cast<int>(sizeof(int)), static_cast<int>(count), c.triVerts.data(),
      3 * static_cast<int>(sizeof(btScalar)));
  auto tri = std::make_unique<btBvhTriangleMeshShape>(c.triArray.get(), true);
  tri->setMargin(kHullMargin);
  c.shape = std::move(tri);
  return true;
}

}  // namespace engine::physics::detail
