// Contact-begin and trigger-enter hooks: pairs of colliders that touch after a step and did
// not after the step before.

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine::physics {

using namespace detail;

namespace {

// Manifold points closer than this count as touching; the small positive slack keeps a
// resting or sliding contact from flickering between steps.
constexpr float kTouchDistance = 0.005f;

Motion MotionOf(const ColliderRec& c) { return c.body ? c.body->GetMotion() : Motion::Static; }

// One side of a new pair, taken before any hook runs (hooks may remove anything).
struct Side {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
  glm::vec3 velocity{0.0f};
};

struct Pending {
  Side a, b;
  bool trigger = false;
  std::vector<ContactPoint> points;  // normals point toward a
};

Side SideOf(const ColliderRec& c) {
  Side s;
  s.collider = c.collider;
  if (c.body) {
    s.body = c.body->rb;
    // Dynamic bodies as they came into the step; kinematic ones as they moved through it.
    if (c.body->body)
      s.velocity =
          c.body->kinematic ? ToGlm(c.body->body->getLinearVelocity()) : c.body->preStepVelocity;
  }
  return s;
}

bool StillThere(const Ref<Collider>& c) {
  Collider* col = c.Get();
  return col && Access::Rec(*col) && !col->IsDestroying() && !col->GetObject().IsDestroying();
}

// Every component of the collider's object, then of its body's object when that differs.
std::vector<Ref<Component>> Receivers(Collider& self, Rigidbody* body) {
  std::vector<Ref<Component>> out;
  for (const auto& c : self.GetObject().Components())
    if (!c->IsDestroying()) out.emplace_back(c.get());
  if (body && &body->GetObject() != &self.GetObject())
    for (const auto& c : body->GetObject().Components())
      if (!c->IsDestroying()) out.emplace_back(c.get());
  return out;
}

void Notify(const Side& self, const Side& other, const Pending& p, bool selfIsA) {
  if (!StillThere(self.collider) || !other.collider) return;
  Collider& me = *self.collider.Get();
  std::vector<Ref<Component>> receivers = Receivers(me, self.body.Get());
  if (p.trigger) {
    for (Ref<Component>& r : receivers)
      if (Component* c = r.Get()) {
        if (!other.collider) return;
        c->OnTriggerEnter(*other.collider.Get());
      }
    return;
  }
  Collision hit;
  hit.collider = other.collider.Get();
  hit.rigidbody = other.body.Get();
  hit.relativeVelocity = other.velocity - self.velocity;
  hit.contacts = p.points;
  if (!selfIsA)
    for (ContactPoint& cp : hit.contacts) cp.normal = -cp.normal;
  if (!hit.contacts.empty()) {
    hit.point = hit.contacts[0].point;
    hit.normal = hit.contacts[0].normal;
  }
  for (Ref<Component>& r : receivers)
    if (Component* c = r.Get()) {
      if (!other.collider) return;
      hit.collider = other.collider.Get();
      hit.rigidbody = other.body.Get();
      c->OnCollisionEnter(hit);
    }
}

}  // namespace

ColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kOwnColliderTag) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  auto* b = static_cast<BodyRec*>(o->getUserPointer());
  if (b->children.empty()) return nullptr;
  if (!b->compound) return b->children[0];
  if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
    return b->children[childIndex];
  return b->children[0];
}

void PhysicsWorld::Impl::GatherTouches(std::vector<Touch>& out) {
  out.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderRec* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderRec* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool swap = c1->id < c0->id;
      ColliderRec* a = swap ? c1 : c0;
      ColliderRec* b = swap ? c0 : c1;
      if (out.empty() || out.back().a != a || out.back().b != b)
        out.push_back({a->id, b->id, a, b, {}});
      Touch* it = &out.back();
      // Bullet's normal points from body 1 toward body 0.
      btVector3 n = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      ContactPoint cp;
      cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = ToGlm(n);
      cp.separation = pt.getDistance();
      it->points.push_back(cp);
    }
  }
  // One entry per pair: compound bodies meet in several manifolds.
  std::stable_sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
  });
  size_t kept = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (kept > 0 && out[kept - 1].idA == out[i].idA && out[kept - 1].idB == out[i].idB) {
      auto& to = out[kept - 1].points;
      to.insert(to.end(), out[i].points.begin(), out[i].points.end());
    } else {
      if (kept != i) out[kept] = std::move(out[i]);
      ++kept;
    }
  }
  out.resize(kept);
}

void PhysicsWorld::Impl::DispatchHooks() {
  GatherTouches(touchScratch);
  std::vector<Pending> pending;
  keyScratch.clear();
  for (Touch& t : touchScratch) {
    std::pair<uint64_t, uint64_t> key{t.idA, t.idB};
    keyScratch.push_back(key);
    if (std::binary_search(touching.begin(), touching.end(), key)) continue;
    Motion ma = MotionOf(*t.a), mb = MotionOf(*t.b);
    bool trigger = t.a->trigger || t.b->trigger;
    if (trigger ? (ma == Motion::Static && mb == Motion::Static)
                : (ma != Motion::Dynamic && mb != Motion::Dynamic))
      continue;
    Pending p;
    p.a = SideOf(*t.a);
    p.b = SideOf(*t.b);
    p.trigger = trigger;
    p.points = std::move(t.points);
    pending.push_back(std::move(p));
  }
  // Kept before the hooks run: what a hook changes is seen at the next step.
  touching.swap(keyScratch);
  for (const Pending& p : pending) {
    if (!StillThere(p.a.collider) || !StillThere(p.b.collider)) continue;
    Notify(p.a, p.b, p, true);
    Notify(p.b, p.a, p, false);
  }
}

}  // namespace engine::physics
