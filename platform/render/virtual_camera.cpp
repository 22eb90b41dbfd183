/*
 * Works out a camera pose from its follow and look-at targets, and stamps each enabling with a
 * number higher than the last.
 */
#include "platform/render/virtual_camera.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

uint64_t gActivationCounter = 0;

}  // namespace

void VirtualCamera::OnEnable() { activationStamp_ = ++gActivationCounter; }

void VirtualCamera::ComputePose(glm::vec3& position, glm::quat& rotation) {
  Transform& own = GetTransform();
  position = own.Position();
  rotation = own.Rotation();
  if (Object* target = follow.Get())
    position = target->GetTransform().Position() + followOffset + pan;
  if (Object* look = lookAt.Get()) {
    glm::vec3 dir = look->GetTransform().Position() - position;
    // A target at the camera's own position gives no direction to normalize, so the current
    // rotation stays.
    if (glm::dot(dir, dir) > 1e-10f) rotation = LookRotation(glm::normalize(dir));
  } else if (follow.Get() && glm::dot(followOffset, followOffset) > 1e-10f) {
    // The pan is left out here, so it shifts the view without turning it.
    rotation = LookRotation(glm::normalize(-followOffset));
  }
  own.SetPosition(position);
  own.SetRotation(rotation);
}

}  // namespace engine
