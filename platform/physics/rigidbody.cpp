/*
 * Passes a body's velocity, force and wake-up calls on to the Bullet body kept in its record.
 * Calls that change the body go through Ready, so fields written just before take effect first;
 * getters go through Body and read the simulation as it stands. OnEnable must have registered the
 * component before these calls reach a Bullet body: until then getters return fallbacks and pushes
 * do nothing.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace engine {

using physics::PhysicsWorld;
using namespace physics::detail;

namespace {

// The body with every pending change applied, or null when it is not in the world.
BodyRec* Ready(Rigidbody& rb) {
  BodyRec* rec = Access::Rec(rb);
  if (!rec) return nullptr;
  Access::Impl(*Access::World(rb)).PrepareBody(*rec);
  return rec->body ? rec : nullptr;
}

// Applies no pending changes, so a getter may still show the state from before a field was
// written. The cast is needed only because Access::Rec takes a non-const reference.
const btRigidBody* Body(const Rigidbody& rb) {
  BodyRec* rec = Access::Rec(const_cast<Rigidbody&>(rb));
  return rec ? rec->body.get() : nullptr;
}

}  // namespace

glm::vec3 Rigidbody::Velocity() const {
  const btRigidBody* b = Body(*this);
  return b ? ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (BodyRec* r = Ready(*this)) {
    r->body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a sleeping body in Bullet, which would then stay where it
    // is.
    if (!r->kinematic) r->body->activate(true);
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  const btRigidBody* b = Body(*this);
  return b ? ToGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (BodyRec* r = Ready(*this)) {
    r->body->setAngularVelocity(ToBt(velocity));
    if (!r->kinematic) r->body->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  BodyRec* r = Ready(*this);
  if (!r || r->kinematic) return;
  btRigidBody& b = *r->body;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by the mass: at 2 kg the inverse is 0.5, so an
      // acceleration of 3 becomes a force of 6.
      b.applyCentralForce(f / b.getInvMass());
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b.setLinearVelocity(b.getLinearVelocity() + f);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  BodyRec* r = Ready(*this);
  if (!r || r->kinematic) return;
  btRigidBody& b = *r->body;
  btVector3 t = ToBt(torque);
  // Mass-free modes work on angular velocity directly: the world inertia undoes itself.
  auto inertiaTimes = [&b](const btVector3& v) {
    const btVector3& inv = b.getInvInertiaDiagLocal();
    btMatrix3x3 basis = b.getWorldTransform().getBasis();
    // Vector times matrix applies the transpose, which turns the world vector into the body's
    // axes, where the inertia is diagonal.
    btVector3 local = v * basis;
    // An axis with zero inverse inertia cannot be turned by torque; it yields 0 instead of a
    // division by zero.
    btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                     inv.z() > 0 ? local.z() / inv.z() : 0);
    return basis * scaled;
  };
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      b.applyTorque(inertiaTimes(t));
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + t);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  BodyRec* r = Ready(*this);
  if (!r || r->kinematic) return;
  glm::vec3 nearest = NearestPointOnBody(*r, centre);
  float distance = glm::length(nearest - centre);
  // Distance is measured from the true centre; the lowered one below only tilts the push upwards.
  if (radius > 0.0f && distance >= radius) return;
  glm::vec3 from = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = nearest - from;
  // A centre inside the body can coincide with the nearest point. The centre of mass, then
  // straight up, stand in so that normalize never gets a zero vector.
  if (glm::length(dir) < 1e-6f) dir = ToGlm(r->body->getCenterOfMassPosition()) - from;
  if (glm::length(dir) < 1e-6f) dir = glm::vec3(0.0f, 1.0f, 0.0f);
  // With force 10, radius 4 and distance 1, the strength is 7.5.
  float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
  AddForce(glm::normalize(dir) * strength, mode);
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Called for its side effect: the new field value reaches Bullet now rather than at the next
  // step.
  Ready(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  Ready(*this);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
  const btRigidBody* b = Body(*this);
  return b ? ToGlm(b->getCenterOfMassPosition()) : GetTransform().Position();
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* b = Body(*this);
  // A body that is merely about to fall asleep still counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (BodyRec* r = Ready(*this))
    if (!r->kinematic) r->body->activate(true);
}

void Rigidbody::OnEnable() {
  world_ = &Context().Get<PhysicsWorld>();
  Access::Impl(*world_).AddBody(*this);
}

void Rigidbody::OnDisable() {
  // The record check makes a repeated disable harmless; world_ is cleared last because the removal
  // goes through it.
  if (world_ && rec_) Access::Impl(*world_).RemoveBody(*this);
  world_ = nullptr;
}

}  // namespace engine
