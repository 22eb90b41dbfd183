#include "game/enemies/ragdoll_controller.h"

#include <algorithm>
#include <utility>

#include "platform/core/object.h"
#include "platform/physics/joint.h"

namespace game {
namespace {

// How far from where a blow struck its push has fallen to half. [wu]
constexpr float kBlowReach = 0.35f;
// The most a blow speeds the whole figure up: a prop flung by a dash at 30 wu/s knocks it
// down, it does not send it across the level into what stands there. [wu/s]
constexpr float kMaxBlowSpeed = 3.0f;

}  // namespace

void RagdollController::Awake() {
  engine::Object& self = GetObject();
  // Collected once: bones on objects that are inactive now are never switched.
  for (engine::Rigidbody* body : self.GetComponentsInChildren<engine::Rigidbody>())
    _rigidbodies.emplace_back(body);
  for (engine::Collider* collider : self.GetComponentsInChildren<engine::Collider>())
    _colliders.emplace_back(collider);
  _animator = self.GetComponent<engine::anim::Animator>();
  for (engine::Joint* joint : self.GetComponentsInChildren<engine::Joint>()) {
    jointed_.emplace_back(joint->GetObject().GetComponent<engine::Rigidbody>());
    jointed_.push_back(joint->connectedBody);
  }
  SetRagdollEnabled(false);
  // The main body and capsule are usually among the collected ones, just switched off above.
  if (playerRb) playerRb->SetKinematic(false);
  if (capsuleCollider) capsuleCollider->SetEnabled(true);
}

void RagdollController::SetRagdollEnabled(bool flag) {
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(flag);
  for (const auto& body : _rigidbodies)
    if (body) body->SetKinematic(!flag);
}

void RagdollController::ActivateRagdoll(bool addForce) { ActivateRagdoll(addForce, Blow{}); }

void RagdollController::ActivateRagdoll(bool addForce, const Blow& blow) {
  // The figure's motion as it dies (falling, knocked back) goes on in its bones; a body turned
  // dynamic would start at rest.
  glm::vec3 carried = playerRb && !playerRb->isKinematic ? playerRb->Velocity() : glm::vec3(0.0f);
  // A fall goes on as fast as it was; a knock along the ground no faster than a blow's push
  // (the main body may have taken a prop's full hit just before).
  const glm::vec2 along(carried.x, carried.z);
  if (glm::length(along) > kMaxBlowSpeed) {
    const glm::vec2 capped = along * (kMaxBlowSpeed / glm::length(along));
    carried = {capped.x, carried.y, capped.y};
  }
  if (_animator) _animator->SetEnabled(false);
  SetRagdollEnabled(true);
  limp_ = true;
  for (const auto& body : _rigidbodies)
    if (engine::Rigidbody* bone = body.Get(); bone && bone != playerRb.Get())
      bone->SetVelocity(carried);
  // The blow is shared by the bones, the most to those nearest where it struck: one bone alone
  // would be flung faster than the joints can pass it on. Uneven shares turn the figure over.
  if (glm::length(blow.impulse) > 0.0f) {
    const auto& bones = jointed_.empty() ? _rigidbodies : jointed_;
    std::vector<std::pair<engine::Rigidbody*, float>> shares;
    float total = 0.0f, mass = 0.0f;
    for (const auto& body : bones) {
      engine::Rigidbody* bone = body.Get();
      if (!bone || bone == playerRb.Get() ||
          std::find_if(shares.begin(), shares.end(),
                       [bone](const auto& s) { return s.first == bone; }) != shares.end())
        continue;
      const float d = glm::distance(bone->WorldCenterOfMass(), blow.point) / kBlowReach;
      const float weight = bone->mass / (1.0f + d * d);
      shares.emplace_back(bone, weight);
      total += weight;
      mass += bone->mass;
    }
    const float strength = glm::length(blow.impulse);
    const glm::vec3 impulse = blow.impulse * (std::min(strength, kMaxBlowSpeed * mass) / strength);
    for (const auto& [bone, weight] : shares)
      bone->AddForce(impulse * (weight / total), engine::ForceMode::Impulse);
  }
  if (addForce) {
    const glm::vec3 push = GetTransform().Forward() * -force;
    for (const auto& body : _rigidbodies)
      if (body) body->AddForce(push, engine::ForceMode::Impulse);
  }
  if (capsuleCollider) capsuleCollider->SetEnabled(false);
  if (playerRb) {
    playerRb->SetKinematic(true);
    playerRb->SetUseGravity(false);
  }
}

}  // namespace game
