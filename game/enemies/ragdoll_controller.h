#pragma once
// Turns an animated character into a limp body on death: bone colliders on, bone bodies
// simulated, the main body and capsule taken out of the simulation. The bones start in the pose
// of the frame it happens in, moving as the main body moved, and the killing blow pushes the
// bone it struck; the joints between the bones hold the figure together as it falls.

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

  /// What killed the character: a push at a point. None for a fall or a lost footing.
  struct Blow {
    glm::vec3 impulse{0.0f};  // [kg wu/s]
    glm::vec3 point{0.0f};    // world space
  };

  void Awake() override;  // the creation step
  void ActivateRagdoll(bool addForce);
  void ActivateRagdoll(bool addForce, const Blow& blow);
  /// The bones are the physics' now: nothing may move or turn the root under them.
  bool IsLimp() const { return limp_; }

 private:
  void SetRagdollEnabled(bool flag);
  engine::Ref<engine::anim::Animator> _animator;
  // The bodies that joints hold (the figure's bones, not a held weapon), where blows land.
  std::vector<engine::Ref<engine::Rigidbody>> jointed_;
  bool limp_ = false;
};

}  // namespace game
