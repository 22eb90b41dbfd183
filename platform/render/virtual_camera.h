#pragma once
// Rig: VirtualCamera components describe where a camera would like to be; the CameraBrain on
// the main camera (camera_brain.h) follows the live one.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {

class Object;

class VirtualCamera : public Component {
 public:
  /// The live camera is the active one with the highest priority.
  int priority = 10;
  /// Object followed at `followOffset`; without it the camera stays at its own transform.
  Ref<Object> follow;
  /// Object looked at; without it the camera looks along -followOffset (toward the target).
  Ref<Object> lookAt;
  /// Camera position relative to the follow target, in world axes. Code may change it at any
  /// time (the zoom eases its x). [Units: wu]
  glm::vec3 followOffset{-16.0f, 2.0f, 0.0f};
  /// Moves the camera and the point it looks at together, in world axes: a pan away from the
  /// follow target (the aim framing). [Units: wu]
  glm::vec3 pan{0.0f};
  /// Vertical field of view given to the main camera. [1..179] [Units: degrees]
  float fieldOfView = 50.0f;

  /// Where this camera wants to be this frame (also written to its own transform).
  void ComputePose(glm::vec3& position, glm::quat& rotation);
  /// Grows each time the camera is switched on; the latest wins priority ties.
  uint64_t ActivationStamp() const { return activationStamp_; }

  void OnEnable() override;

 private:
  uint64_t activationStamp_ = 0;
};

}  // namespace engine
