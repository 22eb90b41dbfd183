// Joints: the records that tie a joint component to its two bodies and the Bullet constraint
// between them.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine::physics {

using namespace detail;

namespace {

// Joints pull their bodies back together harder than Bullet's default (0.2 of the error each
// step): a chain of light and heavy bones landing on the ground stretches visibly otherwise.
// And they get more solver passes than the world's 10: with 10, ten settled ragdolls (the
// physics benchmark) kept trembling and never slept; with 15 they slept. 20 leaves a margin.
constexpr float kJointErp = 0.8f;
constexpr int kJointSolverIterations = 20;

float Rad(float degrees) { return glm::radians(degrees); }

glm::vec3 Unit(const glm::vec3& v, const glm::vec3& fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

// Any unit vector at right angles to unit `v`.
glm::vec3 Perpendicular(const glm::vec3& v) {
  const glm::vec3 other =
      std::abs(v.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  return glm::normalize(glm::cross(v, other));
}

// `second` made perpendicular to unit `first`.
glm::vec3 Orthogonal(const glm::vec3& first, const glm::vec3& second) {
  glm::vec3 v = second - glm::dot(second, first) * first;
  return glm::length(v) > 1e-4f ? glm::normalize(v) : Perpendicular(first);
}

// The joint's frame in its object's unscaled local space, with the axes each constraint reads:
// a hinge turns about the frame's z, the character joint's angles are about x (first swing),
// y (twist) and z (second swing); the fixed joint has no axes.
btTransform OwnFrame(const JointParams& p) {
  const btVector3 origin = ToBt(p.anchor * p.scale);
  btMatrix3x3 basis = btMatrix3x3::getIdentity();
  const glm::vec3 axis = Unit(p.axis, glm::vec3(1.0f, 0.0f, 0.0f));
  if (p.kind == Joint::Kind::Hinge) {
    const glm::vec3 x = Orthogonal(axis, p.secondaryAxis);
    const glm::vec3 y = glm::cross(axis, x);
    basis.setValue(x.x, y.x, axis.x, x.y, y.y, axis.y, x.z, y.z, axis.z);
  } else if (p.kind == Joint::Kind::Character) {
    const glm::vec3 x = Orthogonal(axis, p.secondaryAxis);
    const glm::vec3 z = glm::cross(x, axis);
    basis.setValue(x.x, axis.x, z.x, x.y, axis.y, z.y, x.z, axis.z, z.z);
  }
  return btTransform(basis, origin);
}

glm::vec2 Clamped(const glm::vec2& limits, float lowest, float highest) {
  const float low = std::clamp(limits.x, lowest, 0.0f);
  const float high = std::clamp(limits.y, 0.0f, highest);
  return {low, high};
}

JointParams ParamsOf(Joint& j) {
  JointParams p;
  p.kind = j.GetKind();
  p.anchor = j.anchor;
  p.axis = j.axis;
  p.secondaryAxis = j.secondaryAxis;
  p.scale = j.GetTransform().LossyScale();
  p.enableCollision = j.enableCollision;
  p.restFor = Access::RestFor(j);
  if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
    p.useLimits = hinge->useLimits;
    p.limitsA = hinge->limits;
  } else if (auto* character = dynamic_cast<CharacterJoint*>(&j)) {
    p.useLimits = true;
    p.limitsA = character->swing1Limits;
    p.limitsB = character->twistLimits;
    p.limitsC = character->swing2Limits;
  }
  return p;
}

void CaptureRest(Joint& j, const Rigidbody& connected) {
  const Transform& own = j.GetTransform();
  const Transform& other = connected.GetTransform();
  const glm::quat inv = glm::inverse(other.Rotation());
  Access::RestPos(j) = inv * (own.Position() - other.Position());
  Access::RestRot(j) = glm::normalize(inv * own.Rotation());
  Access::RestFor(j) = &connected;
}

}  // namespace

void PhysicsWorld::Impl::AddJoint(Joint& j) {
  if (Access::Rec(j)) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = &j;
  rec->ref = &j;
  rec->index = joints.size();
  Access::Rec(j) = rec.get();
  joints.push_back(std::move(rec));
}

void PhysicsWorld::Impl::RemoveJoint(Joint& j) {
  JointRec* rec = Access::Rec(j);
  if (!rec) return;
  LinkJoint(*rec, nullptr, nullptr);
  size_t i = rec->index;
  std::unique_ptr<JointRec> dead = std::move(joints[i]);
  if (i + 1 != joints.size()) {
    joints[i] = std::move(joints.back());
    joints[i]->index = i;
  }
  joints.pop_back();
  Access::Rec(j) = nullptr;
  Access::World(j) = nullptr;
}

void PhysicsWorld::Impl::LinkJoint(JointRec& j, BodyRec* own, BodyRec* connected) {
  if (j.own == own && j.connected == connected) return;
  JointOutOfWorld(j);
  // The constraint refers to the old bodies' Bullet objects.
  j.constraint.reset();
  auto unlink = [&j](BodyRec* b) {
    if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), &j), b->joints.end());
  };
  unlink(j.own);
  if (j.connected != j.own) unlink(j.connected);
  j.own = own;
  j.connected = connected;
  if (own) own->joints.push_back(&j);
  if (connected && connected != own) connected->joints.push_back(&j);
}

void PhysicsWorld::Impl::JointOutOfWorld(JointRec& j) {
  if (!j.inWorld) return;
  world.removeConstraint(j.constraint.get());
  j.inWorld = false;
}

void PhysicsWorld::Impl::BuildConstraint(JointRec& j, const JointParams& p) {
  JointOutOfWorld(j);
  Joint& joint = *j.joint;
  btRigidBody& own = *j.own->body;
  btRigidBody& other = *j.connected->body;
  const btTransform ownFrame = OwnFrame(p);
  const btTransform rest(ToBt(Access::RestRot(joint)), ToBt(Access::RestPos(joint)));
  // Both frames in their bodies' centre-of-mass frames.
  const btTransform inOwn = j.own->principal.inverse() * ownFrame;
  const btTransform inOther = j.connected->principal.inverse() * rest * ownFrame;
  switch (p.kind) {
    case Joint::Kind::Hinge: {
      // The own body first: the hinge's angle is then the own body's turn against the other.
      auto hinge = std::make_unique<btHingeConstraint>(own, other, inOwn, inOther, false);
      hinge->setUseFrameOffset(false);
      if (p.useLimits) {
        const glm::vec2 l = Clamped(p.limitsA, -180.0f, 180.0f);
        hinge->setLimit(Rad(l.x), Rad(l.y));
      }
      hinge->setParam(BT_CONSTRAINT_ERP, kJointErp);
      j.constraint = std::move(hinge);
      break;
    }
    case Joint::Kind::Character: {
      // The own body first, as Bullet measures the angles of the second body's frame against the
      // first's with the opposite sign: they come out as the own body's turn against the other.
      auto six =
          std::make_unique<btGeneric6DofSpring2Constraint>(own, other, inOwn, inOther, RO_XYZ);
      six->setLinearLowerLimit(btVector3(0, 0, 0));
      six->setLinearUpperLimit(btVector3(0, 0, 0));
      const glm::vec2 swing1 = Clamped(p.limitsA, -180.0f, 180.0f);
      const glm::vec2 twist = Clamped(p.limitsB, -89.0f, 89.0f);
      const glm::vec2 swing2 = Clamped(p.limitsC, -180.0f, 180.0f);
      six->setAngularLowerLimit(btVector3(Rad(swing1.x), Rad(twist.x), Rad(swing2.x)));
      six->setAngularUpperLimit(btVector3(Rad(swing1.y), Rad(twist.y), Rad(swing2.y)));
      for (int axis = 0; axis < 3; ++axis) six->setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, axis);
      j.constraint = std::move(six);
      break;
    }
    case Joint::Kind::Fixed: {
      auto fixed = std::make_unique<btFixedConstraint>(own, other, inOwn, inOther);
      for (int axis = 0; axis < 6; ++axis) fixed->setParam(BT_CONSTRAINT_STOP_ERP, kJointErp, axis);
      j.constraint = std::move(fixed);
      break;
    }
  }
  j.constraint->setOverrideNumSolverIterations(kJointSolverIterations);
  j.built = p;
  j.principalOwn = j.own->principal;
  j.principalConnected = j.connected->principal;
  if (!j.warned) {
    const Joint::Problem problem = joint.Check();
    if (problem.field) {
      j.warned = true;
      LogWarn(std::string("Joint on '") + joint.GetObject().name + "': " + problem.field +
              " must be " + problem.expected + "; it acts within the nearest valid values");
    }
  }
}

void PhysicsWorld::Impl::ForgetContacts(btRigidBody& a, btRigidBody& b) {
  btBroadphaseProxy* pa = a.getBroadphaseHandle();
  btBroadphaseProxy* pb = b.getBroadphaseHandle();
  if (!pa || !pb) return;
  btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
  if (btBroadphasePair* pair = cache->findPair(pa, pb))
    cache->cleanOverlappingPair(*pair, &dispatcher);
}

bool PhysicsWorld::Impl::JointsMoving() const {
  for (const auto& j : joints) {
    if (!j->inWorld) continue;
    for (const BodyRec* b : {j->own, j->connected})
      if (!b->kinematic && b->body->isActive()) return true;
  }
  return false;
}

void PhysicsWorld::Impl::SyncJoints() {
  for (auto& rec : joints) {
    JointRec& j = *rec;
    Joint& joint = *j.joint;
    auto it = bodyByObject.find(&joint.GetObject());
    BodyRec* own = it != bodyByObject.end() ? it->second : nullptr;
    Rigidbody* other = joint.connectedBody.Get();
    BodyRec* connected = other ? Access::Rec(*other) : nullptr;
    if (own == connected) connected = nullptr;
    LinkJoint(j, own, connected);
    if (!own || !connected || !own->body || !connected->body) continue;
    // The first time the pair is known is its rest pose.
    if (Access::RestFor(joint) != other) CaptureRest(joint, *other);
    // A kinematic body with no collider is in the world only while a joint holds it to a
    // simulated body: linked just now, it goes in before this step.
    PutInWorld(*own);
    PutInWorld(*connected);
    const bool wanted =
        own->inWorld && connected->inWorld && (!own->kinematic || !connected->kinematic);
    if (!wanted) {
      JointOutOfWorld(j);
      continue;
    }
    const JointParams params = ParamsOf(joint);
    const bool stale = !j.constraint || !(params == j.built) ||
                       !(j.principalOwn == own->principal) ||
                       !(j.principalConnected == connected->principal);
    if (stale) BuildConstraint(j, params);
    if (!j.inWorld) {
      world.addConstraint(j.constraint.get(), !params.enableCollision);
      j.inWorld = true;
      // Contacts the two made while apart would go on pushing them: only new ones are filtered.
      if (!params.enableCollision) ForgetContacts(*own->body, *connected->body);
      if (!own->kinematic) own->body->activate(true);
      if (!connected->kinematic) connected->body->activate(true);
    }
  }
}

}  // namespace engine::physics
