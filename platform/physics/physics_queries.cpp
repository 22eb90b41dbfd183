// Overlap and ray queries on the current transforms, and the nearest point of a body (for
// explosion pushes). Results never depend on the layer matrix, only on the caller's mask.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine::physics {

using namespace detail;

namespace {

// Bullet loses precision on very long rays; no level is this big.
constexpr float kLongestRay = 10000.0f;

// One gate for every query here: the collider must have a shape, neither it nor its object may be
// on the way to destruction, and the object's layer must be in the mask. The broadphase filters
// and the result callbacks both call it, so a new rule added here reaches overlaps, rays and
// sweeps alike.
bool Accept(const ColliderRec& c, LayerMask mask, QueryTriggers triggers) {
  const Collider& col = *c.collider;
  if (!c.shape || col.IsDestroying() || col.GetObject().IsDestroying()) return false;
  if (!mask.Contains(col.GetObject().layer)) return false;
  // Triggers drop out only for Ignore; with any other value they are results like solid colliders.
  return !(c.trigger && triggers == QueryTriggers::Ignore);
}

// Whether the object can give a result at all: an own object whose collider is accepted, or a
// body with an accepted collider among its shapes. Bullet tests nothing else.
bool MayGive(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The user index tells what the user pointer points to, a ColliderRec or a BodyRec, so it has to
  // be read before the cast.
  if (o->getUserIndex() == kOwnColliderTag)
    return Accept(*static_cast<const ColliderRec*>(o->getUserPointer()), mask, triggers);
  if (o->getUserIndex() != kBodyTag) return false;
  // One accepted child lets the whole body through. The hit may still land on a sibling that is
  // not accepted, so the collectors below call Accept again on the collider actually hit.
  for (const ColliderRec* c : static_cast<const BodyRec*>(o->getUserPointer())->children)
    if (Accept(*c, mask, triggers)) return true;
  return false;
}

// Receives the contact points of Bullet's pair test and turns them into colliders. A mesh can
// report many points, so the same collider may stand in `found` several times until Overlap sorts
// it and removes the repeats.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(PhysicsWorld::Impl& world, const btCollisionObject& probeObject,
                   LayerMask queryMask, QueryTriggers queryTriggers)
      : impl(world), probe(probeObject), mask(queryMask), triggers(queryTriggers) {}
  // Every object is a candidate: the layer matrix does not apply to queries.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are near but still apart, with a positive distance; only
    // touching or penetrating ones count as an overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can arrive as either of the two objects, so the other side and its part index are
    // picked by comparing addresses.
    bool probeIs0 = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRec* c = impl.ColliderOf(other, probeIs0 ? index1 : index0);
    if (c && Accept(*c, mask, triggers)) found.push_back(c);
    return 0;
  }
  PhysicsWorld::Impl& impl;
  const btCollisionObject& probe;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<ColliderRec*> found;
};

// Whether two convex shapes touch, margins included (as Bullet's contacts count them). GJK
// alone answers it: an overlap needs no penetration depth. Unsure when GJK gives up.
enum class Touch { Yes, No, Unsure };
Touch ConvexTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                  const btTransform& poseB) {
  btGjkEpaSolver2::sResults r;
  // The search starts from the direction between the two origins. When they coincide that vector
  // has no direction, and any non-zero one serves instead.
  btVector3 guess = poseA.invXform(poseB.getOrigin());
  if (guess.length2() < SIMD_EPSILON) guess = btVector3(1, 0, 0);
  // Distance measures between the shapes' cores, without margins, so the margins are added back
  // here. A sphere's core is its centre and its margin the radius: with radius 1 against a box of
  // margin 0.04, a core distance of 1.03 is a touch and 1.05 is not.
  if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, -guess, r))
    return r.distance <= a.getMargin() + b.getMargin() ? Touch::Yes : Touch::No;
  // Penetrating means that even the cores overlap, which is certainly a touch. Any other failure
  // is left to Bullet's pair test in Overlap.
  return r.status == btGjkEpaSolver2::sResults::Penetrating ? Touch::Yes : Touch::Unsure;
}

// The collision objects whose broadphase bounds meet `lo`..`hi`, as the broadphase's own
// aabbTest finds them, less those that cannot give a result: bodies without a shape and own
// objects the mask or the triggers rule out. Walks both trees with the world's reused stack:
// no allocation and no virtual call per leaf, since a wide probe meets most of a crowd.
void Candidates(PhysicsWorld::Impl& impl, const btVector3& lo, const btVector3& hi, LayerMask mask,
                QueryTriggers triggers, std::vector<btCollisionObject*>& out) {
  out.clear();
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  // The stack belongs to the world and is shared by its queries, so two of them must not walk the
  // trees at the same time.
  std::vector<const btDbvtNode*>& stack = impl.nodeScratch;
  for (const btDbvt& set : impl.broadphase.m_sets) {
    if (!set.m_root) continue;
    stack.clear();
    stack.push_back(set.m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      // A node's volume encloses all its children, so one miss here drops the whole branch.
      if (!Intersect(n->volume, bounds)) continue;
      if (n->isinternal()) {
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
        continue;
      }
      auto* o = static_cast<btCollisionObject*>(static_cast<btDbvtProxy*>(n->data)->m_clientObject);
      // An own object has a single collider and can be judged at once. A body only needs to have
      // children here; Overlap checks them one by one, so the mask is not tested twice for each.
      if (o->getUserIndex() == kOwnColliderTag) {
        if (!Accept(*static_cast<const ColliderRec*>(o->getUserPointer()), mask, triggers))
          continue;
      } else if (o->getUserIndex() != kBodyTag ||
                 static_cast<const BodyRec*>(o->getUserPointer())->children.empty()) {
        continue;
      }
      out.push_back(o);
    }
  }
}

// Bounds that only touch count as overlapping: 0..1 and 1..2 meet on an axis. The exact test that
// follows decides, so erring towards yes loses nothing.
bool AabbsOverlap(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1,
                  const btVector3& hi1) {
  return lo0.x() <= hi1.x() && lo1.x() <= hi0.x() && lo0.y() <= hi1.y() && lo1.y() <= hi0.y() &&
         lo0.z() <= hi1.z() && lo1.z() <= hi0.z();
}

// The broadphase's candidates, then an exact test of each accepted collider: GJK for convex
// shapes (compound children one by one), Bullet's pair test for triangle meshes.
size_t Overlap(PhysicsWorld::Impl& impl, btConvexShape& shape, const btTransform& pose,
               LayerMask mask, QueryTriggers triggers, std::vector<Collider*>& out) {
  out.clear();
  // This comes before the tree walk and before any shape or pose is read, so that all of them see
  // the state it has brought up to date.
  impl.SyncChanged();
  btVector3 lo, hi;
  shape.getAabb(pose, lo, hi);
  // Reused storage of the world, like the node stack: the list is valid only until the next
  // overlap query on the same world.
  std::vector<btCollisionObject*>& candidates = impl.candidateScratch;
  Candidates(impl, lo, hi, mask, triggers, candidates);
  if (candidates.empty()) return 0;

  // The probe is never added to the world. It exists because the pair test wants a collision
  // object, and because OverlapCollector recognises its own side by this address.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collect(impl, probe, mask, triggers);
  // Settles one collider against the probe. A shape that is not convex skips GJK and stays Unsure,
  // so it goes to the pair test together with the cases GJK gave up on. That test takes the whole
  // object, so for a compound it may also report siblings of `c`; the collector filters them and
  // the repeats go at the end.
  auto test = [&](ColliderRec& c, const btCollisionShape& s, const btTransform& at,
                  btCollisionObject* object) {
    if (!Accept(c, mask, triggers)) return;
    Touch touch = Touch::Unsure;
    if (s.isConvex()) touch = ConvexTouch(shape, pose, static_cast<const btConvexShape&>(s), at);
    if (touch == Touch::Yes) collect.found.push_back(&c);
    if (touch == Touch::Unsure) impl.world.contactPairTest(&probe, object, collect);
  };
  for (btCollisionObject* o : candidates) {
    if (o->getUserIndex() == kOwnColliderTag) {
      ColliderRec& c = *static_cast<ColliderRec*>(o->getUserPointer());
      test(c, *o->getCollisionShape(), o->getWorldTransform(), o);
      continue;
    }
    if (o->getUserIndex() != kBodyTag) continue;
    BodyRec& b = *static_cast<BodyRec*>(o->getUserPointer());
    if (b.children.empty()) continue;
    // Without a compound the body's collision shape is that of its only child, already in the
    // body's frame.
    if (!b.compound) {
      test(*b.children[0], *o->getCollisionShape(), o->getWorldTransform(), o);
      continue;
    }
    // The body's children and the compound's child shapes run in parallel: index i must mean the
    // same collider in both, or hits are credited to the wrong one.
    for (size_t i = 0; i < b.children.size(); ++i) {
      int index = static_cast<int>(i);
      btTransform at = o->getWorldTransform() * b.compound->getChildTransform(index);
      const btCollisionShape& child = *b.compound->getChildShape(index);
      btVector3 childLo, childHi;
      child.getAabb(at, childLo, childHi);
      // The broadphase compared only the bounds of the whole body. This cheap check spares GJK for
      // the children far from the probe, such as the far limbs of a wide compound.
      if (AabbsOverlap(lo, hi, childLo, childHi)) test(*b.children[i], child, at, o);
    }
  }
  // Sorting by serial gives an order that does not depend on the tree walk, and puts repeats of a
  // collider side by side, which std::unique needs.
  std::sort(collect.found.begin(), collect.found.end(),
            [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
  collect.found.erase(std::unique(collect.found.begin(), collect.found.end()), collect.found.end());
  for (ColliderRec* c : collect.found) out.push_back(c->collider);
  return out.size();
}

// Gathers every accepted hit along a ray, unsorted and with repeats; Ray puts them in order
// afterwards.
struct RayCollector : btCollisionWorld::RayResultCallback {
  RayCollector(PhysicsWorld::Impl& world, LayerMask queryMask, QueryTriggers queryTriggers)
      : impl(world), mask(queryMask), triggers(queryTriggers) {}
  struct Hit {
    ColliderRec* c;
    btScalar fraction;
    btVector3 normal;
  };
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayGive(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a convex child of a compound, Bullet passes the child's number in m_triangleIndex. A
    // lone convex shape comes without shape info, and -1 stands for no part.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = impl.ColliderOf(r.m_collisionObject, index);
    if (c && Accept(*c, mask, triggers)) {
      // Some of Bullet's shape tests give the normal in the object's space. Only the rotation is
      // applied, as a normal has no position.
      btVector3 n = normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({c, r.m_hitFraction, n.length2() > 0 ? n.normalized() : n});
    }
    return m_closestHitFraction;  // unchanged: every hit along the whole ray is wanted
  }
  PhysicsWorld::Impl& impl;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<Hit> hits;
};

// Hits sorted by distance (ties in creation order), one per collider.
size_t Ray(PhysicsWorld::Impl& impl, const glm::vec3& origin, const glm::vec3& direction,
           float maxDistance, LayerMask mask, QueryTriggers triggers,
           std::vector<RaycastHit>& out) {
  out.clear();
  float len = glm::length(direction);
  // The comparisons are written negated so that NaN fails them too. A zero or infinite direction
  // cannot be normalised, and any rejected input leaves `out` empty.
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return 0;
  impl.SyncChanged();
  glm::vec3 dir = direction / len;
  // Fractions are relative to this clamped length, not to maxDistance, so distances must be scaled
  // by `reach`. An infinite maxDistance becomes 10000, and a hit at fraction 0.2 then lies at
  // 2000.
  float reach = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCollector collect(impl, mask, triggers);
  impl.world.rayTest(from, to, collect);
  auto& hits = collect.hits;
  std::sort(hits.begin(), hits.end(), [](const RayCollector::Hit& a, const RayCollector::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.c->serial < b.c->serial;
  });
  std::vector<const ColliderRec*> seen;
  for (const RayCollector::Hit& h : hits) {
    // A ray can cross one mesh several times. The hits are already sorted, so the first one met
    // for a collider is its nearest and the later ones are dropped.
    if (std::find(seen.begin(), seen.end(), h.c) != seen.end()) continue;
    seen.push_back(h.c);
    RaycastHit hit;
    hit.distance = h.fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToGlm(h.normal);
    hit.collider = h.c->collider;
    // A collider that belongs to no body gives a null rigidbody.
    hit.rigidbody = h.c->body ? h.c->body->rb : nullptr;
    out.push_back(hit);
  }
  return out.size();
}

// The box at the poses of a sweep: both ends, and between them one pose per 15 degrees of turn,
// so a turning box's hull does not cut across the arc its corners draw.
std::vector<btVector3> SweptBoxCorners(const glm::vec3& half, const glm::vec3& fromCentre,
                                       const glm::quat& fromRotation, const glm::vec3& toCentre,
                                       const glm::quat& toRotation) {
  const glm::quat a = glm::normalize(fromRotation);
  glm::quat b = glm::normalize(toRotation);
  // A quaternion and its negative are the same rotation. Flipping the sign makes the blend take
  // the shorter way and keeps the measured turn within 180 degrees.
  if (glm::dot(a, b) < 0.0f) b = -b;
  // The dot product is the cosine of half the turn, hence the factor 2. Rounding can push it just
  // above 1, where acos would return NaN.
  const float turn = 2.0f * std::acos(std::min(1.0f, glm::dot(a, b)));
  // A turn of 40 degrees gives 2 + 2 = 4 poses, about 13.3 degrees apart, and 32 corners. With no
  // turn only the two ends remain, so `poses - 1` below is never zero.
  const int poses = 2 + static_cast<int>(turn / glm::radians(15.0f));
  std::vector<btVector3> corners;
  corners.reserve(static_cast<size_t>(poses) * 8);
  for (int i = 0; i < poses; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(poses - 1);
    const glm::vec3 centre = glm::mix(fromCentre, toCentre, t);
    const glm::quat rotation = glm::slerp(a, b, t);
    for (int c = 0; c < 8; ++c) {
      // The three bits of `c` choose the signs: 5 is +x, -y, +z, and 0 to 7 cover all eight
      // corners.
      const glm::vec3 corner((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y,
                             (c & 4) ? half.z : -half.z);
      corners.push_back(ToBt(centre + rotation * corner));
    }
  }
  return corners;
}

// Keeps the nearest blocking hit of a moving convex shape. Unlike RayCollector it lowers the
// closest fraction as it goes, so Bullet can skip whatever lies farther along.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  SweepCollector(PhysicsWorld::Impl& world, const glm::vec3& sweepDirection, LayerMask queryMask,
                 QueryTriggers queryTriggers)
      : impl(world), direction(ToBt(sweepDirection)), mask(queryMask), triggers(queryTriggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayGive(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = impl.ColliderOf(r.m_hitCollisionObject, index);
    // A rejected hit returns the fraction unchanged, so an ignored collider does not hide an
    // accepted one behind it.
    if (!c || !Accept(*c, mask, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The normal faces the moving shape; a surface it moves away from does not stop it.
    if (n.dot(direction) >= 0.0f) return m_closestHitFraction;
    // The fraction starts at 1, so without the test on `best` a first hit exactly at the end of
    // the sweep would be lost.
    if (r.m_hitFraction < m_closestHitFraction || !best) {
      m_closestHitFraction = r.m_hitFraction;
      best = c;
      normal = n.length2() > 0 ? n.normalized() : n;
      point = r.m_hitPointLocal;
    }
    return m_closestHitFraction;
  }
  PhysicsWorld::Impl& impl;
  btVector3 direction;
  LayerMask mask;
  QueryTriggers triggers;
  ColliderRec* best = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

}  // namespace

// Measures from `p` to each convex child of the body and keeps the closest surface point. Children
// that are not convex are passed over; if none gives a result, the answer is the origin of the
// body's pose, and without a Bullet body it is the object's position.
glm::vec3 detail::NearestPointOnBody(const BodyRec& b, const glm::vec3& p) {
  if (!b.body) return b.rb->GetTransform().Position();
  const btTransform& pose = b.body->getWorldTransform();
  // A sphere of radius zero stands for the point, since the detector works on two convex shapes.
  btSphereShape point(0.0f);
  bool any = false;
  btScalar best = 0;
  glm::vec3 nearest = ToGlm(pose.getOrigin());
  for (size_t i = 0; i < b.children.size(); ++i) {
    const btCollisionShape* shape = b.children[i]->shape.get();
    if (!shape || !shape->isConvex()) continue;
    btTransform childPose =
        b.compound ? pose * b.compound->getChildTransform(static_cast<int>(i)) : pose;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    // The child must be the second shape: the collector's world point lies on the second one, and
    // that is the point returned.
    btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(shape), &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(p));
    in.m_transformB = childPose;
    btPointCollector result;
    gjk.getClosestPoints(in, result, nullptr);
    if (!result.m_hasResult) continue;
    // A point inside the shape has a negative distance, clamped to zero here. The caller then gets
    // `p` itself back and must cope with a zero offset between the two.
    btScalar distance = std::max<btScalar>(result.m_distance, 0);
    glm::vec3 at = distance > 0 ? ToGlm(result.m_pointInWorld) : p;  // inside: the centre itself
    if (!any || distance < best) {
      any = true;
      best = distance;
      nearest = at;
    }
  }
  return nearest;
}

// ---- PhysicsWorld queries ----

size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                   QueryTriggers triggers, std::vector<Collider*>& out) {
  // Also catches NaN. `out` is cleared so that a reused vector does not keep the results of an
  // earlier query.
  if (!(radius > 0.0f)) {
    out.clear();
    return 0;
  }
  btSphereShape sphere(radius);
  return Overlap(*impl_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)), mask,
                 triggers, out);
}

size_t PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                const glm::quat& rotation, LayerMask mask, QueryTriggers triggers,
                                std::vector<Collider*>& out) {
  if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) {
    out.clear();
    return 0;
  }
  btBoxShape box(ToBt(halfExtents));
  // The margin rounds the box inside its own size and must stay smaller than the box. A half
  // extent of 0.02 brings it down to 0.01, leaving a core of 0.01 on that axis.
  box.setMargin(
      std::min({0.04f, 0.5f * halfExtents.x, 0.5f * halfExtents.y, 0.5f * halfExtents.z}));
  return Overlap(*impl_, box, MakeBt(centre, glm::normalize(rotation)), mask, triggers, out);
}

size_t PhysicsWorld::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                    LayerMask mask, QueryTriggers triggers,
                                    std::vector<Collider*>& out) {
  if (!(radius > 0.0f)) {
    out.clear();
    return 0;
  }
  // Bullet's capsule lies along its y axis between its caps' centres.
  const glm::vec3 axis = point1 - point0;
  const float axisLength = glm::length(axis);
  glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
  // Ends that coincide give no direction to turn to; the rotation stays identity and the capsule,
  // with zero length between its caps, acts as a sphere.
  if (axisLength > 1e-6f) turn = glm::quat(glm::vec3(0, 1, 0), axis / axisLength);
  // The second argument is the distance between the caps' centres, not the full height: centres 1
  // apart with radius 0.5 make a capsule 2 long.
  btCapsuleShape capsule(radius, axisLength);
  return Overlap(*impl_, capsule, MakeBt(0.5f * (point0 + point1), turn), mask, triggers, out);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  // All hits are collected and sorted to take the first, so this costs as much as RaycastAll. In
  // return, equal distances resolve the same way, by serial.
  if (Ray(*impl_, origin, direction, maxDistance, mask, triggers, hits) == 0) return std::nullopt;
  return hits.front();
}

size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance, LayerMask mask, QueryTriggers triggers,
                                std::vector<RaycastHit>& out) {
  return Ray(*impl_, origin, direction, maxDistance, mask, triggers, out);
}

size_t PhysicsWorld::OverlapBoxSweep(const glm::vec3& halfExtents, const glm::vec3& fromCentre,
                                     const glm::quat& fromRotation, const glm::vec3& toCentre,
                                     const glm::quat& toRotation, LayerMask mask,
                                     QueryTriggers triggers, std::vector<Collider*>& out) {
  if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) {
    out.clear();
    return 0;
  }
  // The same rounding as OverlapBox, kept inside the box: corners pulled in by the margin.
  const float margin =
      std::min({0.04f, 0.5f * halfExtents.x, 0.5f * halfExtents.y, 0.5f * halfExtents.z});
  // The hull adds its margin outside its points, so the corners are pulled in by the same amount
  // to keep the outer size. Half of the smallest extent at most is taken, so the inner box never
  // collapses.
  std::vector<btVector3> corners = SweptBoxCorners(halfExtents - glm::vec3(margin), fromCentre,
                                                   fromRotation, toCentre, toRotation);
  // The hull is convex and spans all the poses at once, so for a turning box it can also cover
  // some space the box itself does not pass through.
  btConvexHullShape hull(&corners[0].x(), static_cast<int>(corners.size()), sizeof(btVector3));
  hull.setMargin(margin);
  // The corners are already in world space, hence the identity pose.
  return Overlap(*impl_, hull, btTransform::getIdentity(), mask, triggers, out);
}

std::optional<RaycastHit> PhysicsWorld::CapsuleCast(const glm::vec3& point0,
                                                    const glm::vec3& point1, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) {
  const float len = glm::length(direction);
  if (!(radius > 0.0f) || !(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len))
    return std::nullopt;
  impl_->SyncChanged();
  const glm::vec3 dir = direction / len;
  const float reach = std::min(maxDistance, kLongestRay);
  // Bullet's capsule lies along its y axis between its caps' centres.
  const glm::vec3 axis = point1 - point0;
  const float axisLength = glm::length(axis);
  glm::quat turn(1.0f, 0.0f, 0.0f, 0.0f);
  if (axisLength > 1e-6f) turn = glm::quat(glm::vec3(0, 1, 0), axis / axisLength);
  btCapsuleShape capsule(radius, axisLength);
  const glm::vec3 centre = 0.5f * (point0 + point1);
  const btTransform from = MakeBt(centre, turn);
  // Both ends share one rotation: the capsule only slides along `dir` and does not turn.
  const btTransform to = MakeBt(centre + dir * reach, turn);
  SweepCollector collect(*impl_, dir, mask, triggers);
  impl_->world.convexSweepTest(&capsule, from, to, collect);
  if (!collect.best) return std::nullopt;
  RaycastHit hit;
  // This is how far the capsule travels before it touches, not the distance from its centre to the
  // hit point: fraction 0.25 of a reach of 20 gives 5.
  hit.distance = collect.m_closestHitFraction * reach;
  hit.point = ToGlm(collect.point);
  hit.normal = ToGlm(collect.normal);
  hit.collider = collect.best->collider;
  hit.rigidbody = collect.best->body ? collect.best->body->rb : nullptr;
  return hit;
}

// ---- On the running engine context's physics world ----

std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask,
                                     QueryTriggers triggers) {
  // These free functions forward to the running context's world and return a new vector on each
  // call; the member versions fill the caller's vector, which can be reused.
  std::vector<Collider*> out;
  Running().Get<PhysicsWorld>().OverlapSphere(centre, radius, mask, triggers, out);
  return out;
}

std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                  const glm::quat& rotation, LayerMask mask,
                                  QueryTriggers triggers) {
  std::vector<Collider*> out;
  Running().Get<PhysicsWorld>().OverlapBox(centre, halfExtents, rotation, mask, triggers, out);
  return out;
}

bool CheckSphere(const glm::vec3& centre, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  // The query runs in full and gathers every collider, rather than stopping at the first one
  // found.
  return Running().Get<PhysicsWorld>().OverlapSphere(centre, radius, mask, triggers, out) > 0;
}

bool CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, LayerMask mask,
                  QueryTriggers triggers) {
  std::vector<Collider*> out;
  return Running().Get<PhysicsWorld>().OverlapCapsule(point0, point1, radius, mask, triggers, out) >
         0;
}

std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return Running().Get<PhysicsWorld>().Raycast(origin, direction, maxDistance, mask, triggers);
}

std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, LayerMask mask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  Running().Get<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, mask, triggers, out);
  return out;
}

std::vector<Collider*> OverlapBoxSweep(const glm::vec3& halfExtents, const glm::vec3& fromCentre,
                                       const glm::quat& fromRotation, const glm::vec3& toCentre,
                                       const glm::quat& toRotation, LayerMask mask,
                                       QueryTriggers triggers) {
  std::vector<Collider*> out;
  Running().Get<PhysicsWorld>().OverlapBoxSweep(halfExtents, fromCentre, fromRotation, toCentre,
                                                toRotation, mask, triggers, out);
  return out;
}

std::optional<RaycastHit> CapsuleCast(const glm::vec3& point0, const glm::vec3& point1,
                                      float radius, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask, QueryTriggers triggers) {
  return Running().Get<PhysicsWorld>().CapsuleCast(point0, point1, radius, direction, maxDistance,
                                                   mask, triggers);
}

}  // namespace engine::physics
