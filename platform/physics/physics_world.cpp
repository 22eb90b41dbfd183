// The physics world: records for enabled bodies and colliders, the sync from transforms and
// fields into Bullet, the step and the write-back into transforms.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/internal/physics_world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace engine::physics {

using namespace detail;

namespace {

constexpr float kPoseEpsilon = 1e-5f;
constexpr float kMinMass = 1e-4f;

bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
  glm::vec3 d = glm::abs(p0 - p1);
  if (d.x > kPoseEpsilon || d.y > kPoseEpsilon || d.z > kPoseEpsilon) return false;
  return std::abs(glm::dot(r0, r1)) > 1.0f - 1e-6f;
}

int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

bool IsConcaveMesh(const ColliderRec& c) {
  return c.built.shape == Collider::Shape::Mesh && !c.built.convex;
}

// A collider gets a collision object of its own when it cannot be part of its body's compound.
bool NeedsOwn(const ColliderRec& c) {
  return c.shape && (!c.body || c.trigger || IsConcaveMesh(c));
}

void AddTo(btDiscreteDynamicsWorld& world, btRigidBody& body, int layer) {
  world.addRigidBody(&body, static_cast<int>(LayerMask::Of(layer).bits),
                     static_cast<int>(LayerRow(layer)));
}

// The pose of `child` in the frame of `parent` (both world poses, scale left out).
void Relative(const Transform& parent, const Transform& child, glm::vec3& pos, glm::quat& rot) {
  glm::quat inv = glm::inverse(parent.Rotation());
  pos = inv * (child.Position() - parent.Position());
  rot = glm::normalize(inv * child.Rotation());
}

}  // namespace

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world forget it.
  for (auto& c : impl_->colliders)
    if (Collider* col = c->ref.Get()) {
      col->GetTransform().SetWatch(nullptr);
      Access::Rec(*col) = nullptr;
      Access::World(*col) = nullptr;
    }
  for (auto& b : impl_->bodies)
    if (Rigidbody* rb = b->ref.Get()) {
      rb->GetTransform().SetWatch(nullptr);
      Access::Rec(*rb) = nullptr;
      Access::World(*rb) = nullptr;
    }
  for (auto& j : impl_->joints)
    if (Joint* joint = j->ref.Get()) {
      Access::Rec(*joint) = nullptr;
      Access::World(*joint) = nullptr;
    }
  impl_.reset();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::Interpolate(float alpha) { impl_->Interpolate(alpha); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::JointCount() const { return impl_->joints.size(); }
size_t PhysicsWorld::ActiveJointCount() const {
  size_t n = 0;
  for (const auto& j : impl_->joints) n += j->inWorld;
  return n;
}

bool detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (oa->isStaticObject() && ob->isStaticObject()) return false;
  auto owner = [](const btCollisionObject* o) -> const BodyRec* {
    if (o->getUserIndex() == kBodyTag) return static_cast<const BodyRec*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnColliderTag)
      return static_cast<const ColliderRec*>(o->getUserPointer())->body;
    return nullptr;
  };
  const BodyRec* ba = owner(oa);
  const BodyRec* bb = owner(ob);
  if (!ba || !bb) return true;
  if (ba == bb) return false;
  const Transform& ta = ba->rb->GetTransform();
  const Transform& tb = bb->rb->GetTransform();
  return !ta.IsChildOf(tb) && !tb.IsChildOf(ta);
}

// ---- Impl: records ----

PhysicsWorld::Impl::Impl() {
  world.setGravity(ToBt(kGravity));
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Bullet refreshes the bounds of moving bodies; the sync refreshes what it moves itself.
  world.setForceUpdateAllAabbs(false);
  // Made before its context runs (a fixture's), it takes the matrix at its first step.
  matrixVersion = HasRunning() ? LayerMatrixVersion() : 0;
}

PhysicsWorld::Impl::~Impl() {
  // Constraints hold their bodies: they go first.
  for (auto& j : joints) {
    JointOutOfWorld(*j);
    j->constraint.reset();
  }
  for (auto& c : colliders) RemoveOwn(*c);
  for (auto& b : bodies) TakeOutOfWorld(*b);
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  if (Access::Rec(c)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &c;
  rec->ref = &c;
  rec->serial = c.CreationIndex();
  rec->id = nextId++;
  rec->index = colliders.size();
  Access::Rec(c) = rec.get();
  Watch(c.GetTransform(), nullptr, rec.get());
  MarkFieldsDirty(*rec);  // not built yet
  if (c.GetShape() == Collider::Shape::Mesh) meshColliders.push_back(rec.get());
  colliders.push_back(std::move(rec));
  attachDirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  ColliderRec* rec = Access::Rec(c);
  if (!rec) return;
  // Its body, rebuilt without it, is synced by the next query.
  if (rec->body) watch.changed.push_back(&rec->body->rb->GetTransform());
  Attach(*rec, nullptr);
  RemoveOwn(*rec);
  ForgetFieldsDirty(*rec);
  if (c.GetShape() == Collider::Shape::Mesh)
    meshColliders.erase(std::remove(meshColliders.begin(), meshColliders.end(), rec),
                        meshColliders.end());
  Unwatch(c.GetTransform(), nullptr, rec);
  size_t i = rec->index;
  std::unique_ptr<ColliderRec> dead = std::move(colliders[i]);
  if (i + 1 != colliders.size()) {
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
  Access::Rec(c) = nullptr;
  Access::World(c) = nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
  if (Access::Rec(rb)) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = &rb;
  rec->ref = &rb;
  rec->id = nextId++;
  rec->index = bodies.size();
  rec->kinematic = rb.isKinematic;
  rec->gravity = rb.useGravity;
  rec->mass = rb.mass;
  rec->drag = rb.drag;
  rec->angularDrag = rb.angularDrag;
  rec->freezeRotation = rb.freezeRotation;
  rec->layer = rb.GetObject().layer;
  rec->interpolate = rb.interpolation == RigidbodyInterpolation::Interpolate;
  rec->parentSeen = rb.GetTransform().Parent();
  Access::Rec(rb) = rec.get();
  bodyByObject.emplace(&rb.GetObject(), rec.get());
  Watch(rb.GetTransform(), rec.get(), nullptr);
  bodies.push_back(std::move(rec));
  attachDirty = true;
  writeOrderDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
  BodyRec* rec = Access::Rec(rb);
  if (!rec) return;
  std::vector<ColliderRec*> members = rec->members;
  for (ColliderRec* m : members) Attach(*m, nullptr);
  // Its joints let go; they hold on again if the body comes back.
  std::vector<JointRec*> held = rec->joints;
  for (JointRec* j : held) LinkJoint(*j, nullptr, nullptr);
  TakeOutOfWorld(*rec);
  Unwatch(rb.GetTransform(), rec, nullptr);
  const Object* object = &rb.GetObject();
  auto it = bodyByObject.find(object);
  if (it != bodyByObject.end() && it->second == rec) {
    bodyByObject.erase(it);
    for (auto& other : bodies)
      if (other.get() != rec && &other->rb->GetObject() == object) {
        bodyByObject.emplace(object, other.get());
        break;
      }
  }
  size_t i = rec->index;
  std::unique_ptr<BodyRec> dead = std::move(bodies[i]);
  if (i + 1 != bodies.size()) {
    bodies[i] = std::move(bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
  Access::Rec(rb) = nullptr;
  Access::World(rb) = nullptr;
  attachDirty = true;
  writeOrderDirty = true;
}

// ---- Impl: sync ----

void PhysicsWorld::Impl::Watch(Transform& t, BodyRec* b, ColliderRec* c) {
  Watched& w = watched[&t];
  if (w.bodies.empty() && w.colliders.empty()) t.SetWatch(&watch);
  if (b) w.bodies.push_back(b);
  if (c) w.colliders.push_back(c);
}

void PhysicsWorld::Impl::Unwatch(Transform& t, BodyRec* b, ColliderRec* c) {
  auto it = watched.find(&t);
  if (it == watched.end()) return;
  Watched& w = it->second;
  if (b) w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), b), w.bodies.end());
  if (c)
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
  if (w.bodies.empty() && w.colliders.empty()) {
    t.SetWatch(nullptr);
    watched.erase(it);
  }
}

BodyRec* PhysicsWorld::Impl::FindBody(Collider& c) const {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    auto it = bodyByObject.find(&t->GetObject());
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderRec& c, BodyRec* body) {
  if (c.body == body) return;
  if (BodyRec* old = c.body) {
    old->members.erase(std::remove(old->members.begin(), old->members.end(), &c),
                       old->members.end());
    old->shapeDirty = true;
    if (c.inCompound) TakeOutOfWorld(*old);
  }
  c.inCompound = false;
  c.body = body;
  if (body) {
    body->members.push_back(&c);
    body->shapeDirty = true;
  }
  // Static and body-following objects differ, and so may the shape (a concave mesh on a
  // dynamic body is a hull): build again.
  c.builtValid = false;
  MarkFieldsDirty(c);
  RemoveOwn(c);
}

void PhysicsWorld::Impl::ResolveAttachments(bool all) {
  for (auto& rec : colliders) {
    ColliderRec& c = *rec;
    // A body on the collider's own object stays its body until a body comes or goes.
    if (!all && c.body && &c.body->rb->GetObject() == &c.collider->GetObject()) continue;
    Attach(c, FindBody(*c.collider));
  }
  attachDirty = false;
}

bool PhysicsWorld::Impl::MeshFieldsChanged(ColliderRec& c) const {
  if (!c.builtValid || c.collider->IsTrigger() != c.trigger) return true;
  auto& mc = static_cast<MeshCollider&>(*c.collider);
  const bool onDynamic = !mc.convex && c.body && !c.body->rb->isKinematic;
  return !(ParamsOf(mc, ResolveMesh(mc).get(), !mc.convex && onDynamic) == c.built);
}

void PhysicsWorld::Impl::MarkFieldsDirty(ColliderRec& c) {
  if (c.fieldsDirty) return;
  c.fieldsDirty = true;
  dirtyColliders.push_back(&c);
}

void PhysicsWorld::Impl::ForgetFieldsDirty(ColliderRec& c) {
  if (!c.fieldsDirty) return;
  c.fieldsDirty = false;
  dirtyColliders.erase(std::remove(dirtyColliders.begin(), dirtyColliders.end(), &c),
                       dirtyColliders.end());
}

void PhysicsWorld::Impl::UpdateColliderShape(ColliderRec& c) {
  Collider& col = *c.collider;
  const Mesh* resolved = nullptr;
  bool concave = false;
  if (col.GetShape() == Collider::Shape::Mesh) {
    auto& mc = static_cast<MeshCollider&>(col);
    resolved = ResolveMesh(mc).get();
    concave = !mc.convex;
  }
  bool onDynamic = c.body && !c.body->rb->isKinematic;
  ShapeParams params = ParamsOf(col, resolved, concave && onDynamic);
  // The scale is read again only when the collider's chain of transforms changed.
  const bool moved = col.GetTransform().ChainChangedAt() > c.scaleSeen;
  glm::vec3 scale = c.builtValid && !moved ? c.builtScale : col.GetTransform().LossyScale();
  c.scaleSeen = TransformEpoch();
  if (c.builtValid && params == c.built && scale == c.builtScale && col.IsTrigger() == c.trigger)
    return;
  // Only the scale of a body's one hull changed (a shrinking half): scale it in place.
  if (c.builtValid && params == c.built && col.IsTrigger() == c.trigger && c.inCompound && c.body &&
      c.body->body && !c.body->shapeDirty && c.body->children.size() == 1 &&
      RescaleHull(c, scale)) {
    c.builtScale = scale;
    RescaledBody(*c.body);
    return;
  }

  MeshPtr mesh;
  if (resolved) mesh = ResolveMesh(static_cast<MeshCollider&>(col));
  if (c.body) {
    c.body->shapeDirty = true;
    if (c.inCompound) TakeOutOfWorld(*c.body);
  }
  c.inCompound = false;
  RemoveOwn(c);
  c.built = params;
  c.builtScale = scale;
  c.trigger = col.IsTrigger();
  c.builtValid = true;
  c.hullFallback = concave && onDynamic;
  if (c.hullFallback && !c.warned) {
    c.warned = true;
    LogWarn("MeshCollider on '" + col.GetObject().name +
            "': a dynamic body cannot use exact triangles; its convex hull is used instead");
  }
  BuildShape(c, params, mesh, scale);
  c.meshHold = c.shape ? mesh : nullptr;
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  const Transform* parent = rb.GetTransform().Parent();
  if (parent != b.parentSeen) {
    // New relatives: pairs with them are filtered afresh when the body is added again.
    b.parentSeen = parent;
    TakeOutOfWorld(b);
    writeOrderDirty = true;
  }
  int layer = rb.GetObject().layer;
  if (layer != b.layer) {
    b.layer = layer;
    TakeOutOfWorld(b);
  }
  b.interpolate = rb.interpolation == RigidbodyInterpolation::Interpolate;
  bool changed = false;
  if (rb.isKinematic != b.kinematic) {
    b.kinematic = rb.isKinematic;
    changed = true;
    TakeOutOfWorld(b);
    // A concave mesh is exact on a kinematic body and a hull on a dynamic one.
    for (ColliderRec* m : b.members)
      if (m->collider->GetShape() == Collider::Shape::Mesh) m->builtValid = false;
    if (b.body && !b.kinematic) {
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      // It starts where code last put it: the poses kept from before it was kinematic are
      // stale, and blending or simulating from them would jump it back.
      Transform& t = rb.GetTransform();
      const btTransform pose = MakeBt(t.Position(), t.Rotation()) * b.principal;
      b.body->setWorldTransform(pose);
      b.body->setInterpolationWorldTransform(pose);
      b.prevPos = b.currPos = b.shownPos = t.Position();
      b.prevRot = b.currRot = b.shownRot = t.Rotation();
      b.movedLastStep = false;
    }
  }
  if (rb.useGravity != b.gravity || rb.mass != b.mass || rb.drag != b.drag ||
      rb.angularDrag != b.angularDrag || rb.freezeRotation != b.freezeRotation) {
    b.freezeRotation = rb.freezeRotation;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    changed = true;
  }
  if (rb.sleepThreshold != b.sleepThreshold) {
    b.sleepThreshold = rb.sleepThreshold;
    if (b.body) ApplySleepThreshold(b);
  }
  // Mass properties depend on the shape; a pending rebuild pushes them anyway.
  if (changed && b.body && !b.shapeDirty) PushSettings(b);
}

void PhysicsWorld::Impl::PushSettings(BodyRec& b) {
  btRigidBody& body = *b.body;
  btCollisionShape* shape = body.getCollisionShape();
  btVector3 inertia(0, 0, 0);
  float mass = b.kinematic ? 0.0f : std::max(b.mass, kMinMass);
  if (!b.kinematic) {
    if (shape == &emptyShape)
      inertia = btVector3(1, 1, 1) * (0.1f * mass);
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  body.setMassProps(mass, inertia);  // sets the static flag for mass 0; the flags below fix it
  body.updateInertiaTensor();
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  auto damping = [](float drag) {
    return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
  };
  body.setDamping(damping(b.drag), damping(b.angularDrag));
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  body.setGravity(b.gravity && !b.kinematic ? ToBt(kGravity) : btVector3(0, 0, 0));
  if (b.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
}

void PhysicsWorld::Impl::ApplySleepThreshold(BodyRec& b) {
  const float linear = std::max(
      0.0f, std::isfinite(b.sleepThreshold) ? b.sleepThreshold : Rigidbody::kDefaultSleepThreshold);
  b.body->setSleepingThresholds(linear, 1.5f * linear);
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  TakeOutOfWorld(b);
  Rigidbody& rb = *b.rb;
  Transform& bt = rb.GetTransform();
  // Where the object is: the simulation's pose for a running dynamic body (its transform may
  // show an interpolated one), else the transform's.
  btTransform objectPose = MakeBt(bt.Position(), bt.Rotation());
  if (b.created && !b.kinematic) objectPose = b.body->getWorldTransform() * b.principal.inverse();

  b.children.clear();
  for (ColliderRec* m : b.members) {
    m->inCompound = false;
    if (m->shape && !NeedsOwn(*m)) b.children.push_back(m);
  }
  std::vector<btTransform> local;
  for (ColliderRec* m : b.children) {
    Relative(bt, m->collider->GetTransform(), m->relPos, m->relRot);
    local.push_back(MakeBt(m->relPos, m->relRot) * m->offset);
  }
  btCollisionShape* shape = &emptyShape;
  std::unique_ptr<btCompoundShape> compound;
  if (b.children.size() == 1) {
    shape = b.children[0]->shape.get();
    b.principal = local[0];
  } else if (b.children.size() > 1) {
    // Centre of mass: the children's centres weighted by the volume of their bounds.
    btVector3 com(0, 0, 0);
    btScalar total = 0;
    for (size_t i = 0; i < b.children.size(); ++i) {
      btVector3 lo, hi;
      b.children[i]->shape->getAabb(local[i], lo, hi);
      btVector3 e = hi - lo;
      btScalar volume = std::max<btScalar>(e.x() * e.y() * e.z(), 1e-6f);
      com += (lo + hi) * 0.5f * volume;
      total += volume;
    }
    b.principal = btTransform(btQuaternion::getIdentity(), com / total);
    compound = std::make_unique<btCompoundShape>(b.children.size() > 8);
    btTransform toCom = b.principal.inverse();
    for (size_t i = 0; i < b.children.size(); ++i)
      compound->addChildShape(toCom * local[i], b.children[i]->shape.get());
    shape = compound.get();
  } else {
    b.principal = btTransform::getIdentity();
  }
  for (ColliderRec* m : b.children) m->inCompound = true;

  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    b.body->setUserPointer(&b);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplySleepThreshold(b);
  } else {
    b.body->setCollisionShape(shape);
  }
  b.compound = std::move(compound);
  btTransform pose = objectPose * b.principal;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.shapeDirty = false;
  if (!b.created) {
    b.created = true;
    b.shownPos = b.prevPos = b.currPos = bt.Position();
    b.shownRot = b.prevRot = b.currRot = bt.Rotation();
  }
  PushSettings(b);
}

void PhysicsWorld::Impl::RescaledBody(BodyRec& b) {
  const ColliderRec& m = *b.children[0];
  Transform& t = b.rb->GetTransform();
  const btTransform objectPose = b.created && !b.kinematic
                                     ? b.body->getWorldTransform() * b.principal.inverse()
                                     : MakeBt(t.Position(), t.Rotation());
  b.principal = MakeBt(m.relPos, m.relRot) * m.offset;
  const btTransform pose = objectPose * b.principal;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  if (!b.kinematic) {
    const float mass = std::max(b.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    b.body->activate(true);  // it falls as it shrinks, as a rebuilt one would
  }
  if (b.inWorld) world.updateSingleAabb(b.body.get());
  b.rescaled = true;
  anyRescaled = true;
}

void PhysicsWorld::Impl::ForgetRescaledContacts() {
  anyRescaled = false;
  auto rescaled = [](const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag &&
           static_cast<const BodyRec*>(o->getUserPointer())->rescaled;
  };
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (rescaled(m->getBody0()) || rescaled(m->getBody1())) m->clearManifold();
  }
  for (auto& b : bodies) b->rescaled = false;
}

void PhysicsWorld::Impl::SyncBodyPose(BodyRec& b) {
  Transform& t = b.rb->GetTransform();
  glm::vec3 pos = t.Position();
  glm::quat rot = t.Rotation();
  if (SamePose(pos, rot, b.shownPos, b.shownRot)) return;
  btTransform pose = MakeBt(pos, rot) * b.principal;
  b.body->setWorldTransform(pose);
  if (!b.kinematic) {
    // Placed by code: a jump, not a motion.
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    b.prevPos = b.currPos = pos;
    b.prevRot = b.currRot = rot;
  }
  if (b.inWorld) world.updateSingleAabb(b.body.get());
  b.shownPos = pos;
  b.shownRot = rot;
}

void PhysicsWorld::Impl::SyncOwnObject(ColliderRec& c) {
  if (!NeedsOwn(c)) {
    RemoveOwn(c);
    return;
  }
  int layer = c.collider->GetObject().layer;
  bool follows = c.body != nullptr;
  if (c.own && (c.ownKinematic != follows || c.layer != layer)) RemoveOwn(c);
  Transform& t = c.collider->GetTransform();
  // In place and not moved since its pose was last synced: nothing to do.
  if (c.own && c.ownInWorld && t.ChainChangedAt() <= c.poseSeen) return;
  c.poseSeen = TransformEpoch();
  glm::vec3 pos = t.Position();
  glm::quat rot = t.Rotation();
  if (!c.own) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape.get());
    c.own = std::make_unique<btRigidBody>(info);
    c.own->setUserIndex(kOwnColliderTag);
    c.own->setUserPointer(&c);
    int flags = c.own->getCollisionFlags();
    if (follows) {
      flags =
          (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
      c.own->setActivationState(DISABLE_DEACTIVATION);
    }
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.own->setCollisionFlags(flags);
    btTransform pose = MakeBt(pos, rot) * c.offset;
    c.own->setWorldTransform(pose);
    c.own->setInterpolationWorldTransform(pose);
    c.ownKinematic = follows;
    c.layer = layer;
    c.lastPos = pos;
    c.lastRot = rot;
  }
  if (!c.ownInWorld) {
    AddTo(world, *c.own, c.layer);
    c.ownInWorld = true;
  } else if (!SamePose(pos, rot, c.lastPos, c.lastRot)) {
    if (!follows) WakeAround(*c.own);  // what rested on it, before it leaves
    btTransform pose = MakeBt(pos, rot) * c.offset;
    c.own->setWorldTransform(pose);
    if (!follows) c.own->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(c.own.get());
    if (!follows) WakeAround(*c.own);  // and what it moved into
    c.lastPos = pos;
    c.lastRot = rot;
  }
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
  // Bodies asleep on something that goes or moves would otherwise hang in the air.
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // A body the layer matrix keeps from touching it cannot rest on it (a half beside a
      // half cut again sleeps on).
      const btBroadphaseProxy* mine = self->getBroadphaseHandle();
      if (mine && (!(mine->m_collisionFilterGroup & proxy->m_collisionFilterMask) ||
                   !(proxy->m_collisionFilterGroup & mine->m_collisionFilterMask)))
        return true;
      if (other != self && other->getActivationState() == ISLAND_SLEEPING) other->activate(true);
      return true;
    }
  } waker;
  waker.self = &o;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 slack(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::Impl::RemoveOwn(ColliderRec& c) {
  if (!c.own) return;
  if (c.ownInWorld) {
    WakeAround(*c.own);
    world.removeRigidBody(c.own.get());
  }
  c.ownInWorld = false;
  c.own.reset();
}

void PhysicsWorld::Impl::TakeOutOfWorld(BodyRec& b) {
  if (!b.inWorld) return;
  // A constraint never holds a body outside the world; the next sync puts it back.
  for (JointRec* j : b.joints) JointOutOfWorld(*j);
  WakeAround(*b.body);
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

bool PhysicsWorld::Impl::NeedsWorld(const BodyRec& b) const {
  if (!b.kinematic || b.body->getCollisionShape() != &emptyShape) return true;
  // A kinematic body with no collider touches nothing and moves as code puts it: Bullet
  // would only carry it through every step's broadphase and islands (an animated figure's
  // bones until it goes limp). A joint holding it to a simulated body still needs it there.
  for (const JointRec* j : b.joints) {
    const BodyRec* other = j->own == &b ? j->connected : j->own;
    if (other && other != &b && !other->kinematic) return true;
  }
  return false;
}

void PhysicsWorld::Impl::PutInWorld(BodyRec& b) {
  if (!b.body) return;
  if (!NeedsWorld(b)) {
    if (!b.inWorld) return;
    TakeOutOfWorld(b);
    // Its motion is no longer measured: it reports none rather than the last step's.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    return;
  }
  if (b.inWorld) return;
  AddTo(world, *b.body, b.layer);
  b.body->setGravity(b.gravity && !b.kinematic ? ToBt(kGravity) : btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorld::Impl::ApplyLayerMatrix() {
  matrixVersion = LayerMatrixVersion();
  for (auto& b : bodies) TakeOutOfWorld(*b);
  for (auto& c : colliders)
    if (c->ownInWorld) {
      world.removeRigidBody(c->own.get());
      c->ownInWorld = false;
    }
}

void PhysicsWorld::Impl::RefreshWriteOrder() {
  writeOrder.clear();
  std::vector<std::pair<int, BodyRec*>> keyed;
  for (auto& b : bodies) keyed.emplace_back(DepthOf(b->rb->GetTransform()), b.get());
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->id < y.second->id;
  });
  for (auto& [depth, b] : keyed) writeOrder.push_back(b);
  writeOrderDirty = false;
}

namespace {
/// Whether the body's object or any of its colliders' objects moved after `epoch`.
bool MovedSince(const BodyRec& b, uint64_t epoch) {
  if (b.rb->GetTransform().ChainChangedAt() > epoch) return true;
  for (const ColliderRec* m : b.members)
    if (m->collider->GetTransform().ChainChangedAt() > epoch) return true;
  return false;
}
}  // namespace

void PhysicsWorld::Impl::Sync() {
  if (LayerMatrixVersion() != matrixVersion) ApplyLayerMatrix();
  ResolveAttachments(attachDirty);
  fullSyncDue = false;
  for (auto& b : bodies) ApplyBodySettings(*b);
  for (auto& c : colliders) UpdateColliderShape(*c);
  for (ColliderRec* c : dirtyColliders) c->fieldsDirty = false;
  dirtyColliders.clear();
  for (auto& rec : bodies) SyncBody(*rec);
  for (auto& c : colliders) SyncOwnObject(*c);
  // Only the step needs constraints: queries (SyncChanged) leave them to it.
  SyncJoints();
  if (writeOrderDirty) RefreshWriteOrder();
  // Everything was read against the epochs: what the watch listed is synced.
  for (Transform* t : watch.changed) t->Rotation();
  watch.changed.clear();
}

void PhysicsWorld::Impl::SyncChanged() {
  if (LayerMatrixVersion() != matrixVersion || attachDirty || fullSyncDue) return Sync();
  ++visit;
  changedScratch.swap(watch.changed);
  bodyScratch.clear();
  colliderScratch.clear();
  auto takeBody = [&](BodyRec* b) {
    if (b && b->visit != visit) {
      b->visit = visit;
      bodyScratch.push_back(b);
    }
  };
  for (Transform* t : changedScratch) {
    t->Rotation();  // fresh again, so its next change lists it again
    auto it = watched.find(t);
    if (it == watched.end()) continue;
    for (BodyRec* b : it->second.bodies) takeBody(b);
    for (ColliderRec* c : it->second.colliders) {
      if (c->visit == visit) continue;
      c->visit = visit;
      colliderScratch.push_back(c);
      // A collider moved under another body (or off its own) changes the attachments.
      if (!(c->body && &c->body->rb->GetObject() == &c->collider->GetObject()) &&
          FindBody(*c->collider) != c->body)
        attachDirty = true;
      takeBody(c->body);
    }
  }
  changedScratch.clear();
  if (attachDirty) return Sync();
  // Colliders whose fields were set, and every mesh collider (its mesh has no watch).
  auto takeCollider = [&](ColliderRec& c) {
    if (c.visit == visit) return;
    c.visit = visit;
    colliderScratch.push_back(&c);
    takeBody(c.body);
  };
  for (ColliderRec* c : meshColliders)
    if (c->visit != visit && MeshFieldsChanged(*c)) MarkFieldsDirty(*c);
  // In the colliders' order, as a read of them all would find them.
  std::sort(dirtyColliders.begin(), dirtyColliders.end(),
            [](const ColliderRec* a, const ColliderRec* b) { return a->index < b->index; });
  for (ColliderRec* c : dirtyColliders) {
    c->fieldsDirty = false;
    takeCollider(*c);
  }
  dirtyColliders.clear();
  for (BodyRec* b : bodyScratch) ApplyBodySettings(*b);
  for (ColliderRec* c : colliderScratch) UpdateColliderShape(*c);
  for (BodyRec* b : bodyScratch) SyncBody(*b);
  for (ColliderRec* c : colliderScratch) SyncOwnObject(*c);
  if (writeOrderDirty) RefreshWriteOrder();
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
  // Queries sync too, many times a frame: a body whose chain of transforms has not changed
  // since its pose was last synced needs no world pose computed again.
  {
    if (!b.shapeDirty && b.body && !MovedSince(b, b.poseSeen)) {
      PutInWorld(b);
      return;
    }
    b.poseSeen = TransformEpoch();
    if (!b.shapeDirty && b.body) {
      // A child collider that moved against its body (an animated part) reshapes the body.
      for (ColliderRec* m : b.children) {
        if (&m->collider->GetObject() == &b.rb->GetObject()) continue;
        glm::vec3 pos;
        glm::quat rot;
        Relative(b.rb->GetTransform(), m->collider->GetTransform(), pos, rot);
        if (!SamePose(pos, rot, m->relPos, m->relRot)) {
          b.shapeDirty = true;
          break;
        }
      }
    }
    if (b.shapeDirty || !b.body) RebuildBody(b);
    SyncBodyPose(b);
    PutInWorld(b);
  }
}

void PhysicsWorld::Impl::PrepareBody(BodyRec& b) {
  if (attachDirty) ResolveAttachments(true);
  ApplyBodySettings(b);
  for (ColliderRec* m : b.members) UpdateColliderShape(*m);
  if (b.shapeDirty || !b.body) RebuildBody(b);
  SyncBodyPose(b);
  if (LayerMatrixVersion() == matrixVersion) PutInWorld(b);
}

void PhysicsWorld::Impl::PrepareCollider(ColliderRec& c) {
  if (attachDirty) ResolveAttachments(true);
  if (c.body) ApplyBodySettings(*c.body);
  UpdateColliderShape(c);
  // Its body may have left the world for a rebuild: the next query's sync takes it.
  watch.changed.push_back(&c.collider->GetTransform());
}

// ---- Impl: step ----

void PhysicsWorld::Impl::Step(float dt) {
  Sync();
  if (anyRescaled) ForgetRescaledContacts();
  if (dt <= 0.0f) return;
  for (auto& b : bodies)
    if (b->body) b->preStepVelocity = ToGlm(b->body->getLinearVelocity());
  // A limb that swings fast about its joint drifts off it by its turn in one step (a body
  // moves its centre in a straight line while it turns): while a joint's bodies move, the
  // step is taken in halves.
  if (JointsMoving()) {
    world.stepSimulation(0.5f * dt, 0, 0.5f * dt);
    world.stepSimulation(0.5f * dt, 0, 0.5f * dt);
  } else {
    world.stepSimulation(dt, 0, dt);
  }
  WriteBack();
  DispatchHooks();
}

void PhysicsWorld::Impl::WriteBack() {
  for (BodyRec* b : writeOrder) {
    if (!b->inWorld || b->kinematic) continue;
    if (!b->body->isActive()) {
      // Asleep: the pose holds, and so must the interpolation.
      if (b->movedLastStep) {
        b->prevPos = b->currPos;
        b->prevRot = b->currRot;
        b->movedLastStep = false;
      }
      continue;
    }
    btTransform pose = b->body->getWorldTransform() * b->principal.inverse();
    b->prevPos = b->currPos;
    b->prevRot = b->currRot;
    b->currPos = ToGlm(pose.getOrigin());
    b->currRot = glm::normalize(ToGlm(pose.getRotation()));
    b->movedLastStep = true;
    Transform& t = b->rb->GetTransform();
    t.SetPosition(b->currPos);
    t.SetRotation(b->currRot);
    b->shownPos = t.Position();
    b->shownRot = t.Rotation();
  }
}

void PhysicsWorld::Impl::Interpolate(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (writeOrderDirty) RefreshWriteOrder();  // a frame without a step may follow a removal
  for (BodyRec* b : writeOrder) {
    if (!b->interpolate || b->kinematic || !b->inWorld || !b->movedLastStep) continue;
    Transform& t = b->rb->GetTransform();
    t.SetPosition(glm::mix(b->prevPos, b->currPos, alpha));
    t.SetRotation(glm::slerp(b->prevRot, b->currRot, alpha));
    b->shownPos = t.Position();
    b->shownRot = t.Rotation();
  }
}

}  // namespace engine::physics
