#pragma once
// Turns an animated character into a limp body on death: bone colliders on, bone bodies
// simulated, the main body and capsule taken out of the simulation.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"

namespace game {

class RagdollController : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> playerRb;
  engine::Ref<engine::CapsuleCollider> capsuleCollider;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
  float force = 0.0f;

  void Awake() override;  // the creation step
  void ActivateRagdoll(bool addForce);

 private:
  void SetRagdollEnabled(bool flag);
  engine::Ref<engine::anim::Animator> _animator;
};

}  // namespace game
