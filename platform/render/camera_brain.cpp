/*
 * Drives this object from the live virtual camera: every late update picks that camera, computes
 * its pose and writes it to the transform, and the field of view to a Camera if there is one. A
 * change of live camera records the current pose as the start of a blend, which later updates ease
 * towards the new camera's pose.
 */
#include "platform/render/camera_brain.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/virtual_camera.h"
#include "platform/time/clock.h"

namespace engine {

VirtualCamera* CameraBrain::ChooseLive(const World& world) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : world.FindAll<VirtualCamera>()) {
    if (!v->Enabled()) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp()))
      best = v;
  }
  return best;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = ChooseLive(GetWorld());
  if (!live) return;
  Transform& self = GetTransform();
  Camera* camera = GetObject().GetComponent<Camera>();
  glm::vec3 position;
  glm::quat rotation;
  live->ComputePose(position, rotation);

  if (live != live_.Get()) {
    // The first live camera is taken at once; later switches ease from where we are.
    blending_ = live_.Get() != nullptr && blendTime > 0.0f;
    live_ = live;
    blendElapsed_ = 0.0f;
    // Starting from the pose shown now, not the old camera's, keeps a switch in mid-blend from
    // jumping.
    fromPosition_ = self.Position();
    fromRotation_ = self.Rotation();
    fromFov_ = camera ? camera->fieldOfView : live->fieldOfView;
  }
  float fov = live->fieldOfView;
  if (blending_) {
    const Clock* clock = FindRunning<Clock>();
    blendElapsed_ += clock ? clock->UnscaledDeltaTime() : 0.0f;
    float t = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
    // For example, t = 0.25 gives e = 0.0625 * 2.5 = 0.156.
    float e = t * t * (3.0f - 2.0f * t);  // ease in-out
    position = glm::mix(fromPosition_, position, e);
    rotation = glm::slerp(fromRotation_, rotation, e);
    fov = fromFov_ + (fov - fromFov_) * e;
    if (t >= 1.0f) blending_ = false;
  }
  self.SetPosition(position);
  self.SetRotation(rotation);
  if (camera) camera->fieldOfView = fov;
}

}  // namespace engine
