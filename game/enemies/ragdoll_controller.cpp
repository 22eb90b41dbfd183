#include "game/enemies/ragdoll_controller.h"

#include "platform/core/object.h"

namespace game {

void RagdollController::Awake() {
  engine::Object& self = GetObject();
  // Collected once: bones on objects that are inactive now are never switched.
  for (engine::Rigidbody* body : self.GetComponentsInChildren<engine::Rigidbody>())
    _rigidbodies.emplace_back(body);
  for (engine::Collider* collider : self.GetComponentsInChildren<engine::Collider>())
    _colliders.emplace_back(collider);
  _animator = self.GetComponent<engine::anim::Animator>();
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

void RagdollController::ActivateRagdoll(bool addForce) {
  if (_animator) _animator->SetEnabled(false);
  SetRagdollEnabled(true);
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
