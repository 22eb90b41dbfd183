#pragma once
// The CameraBrain on the main camera follows the live virtual camera (highest priority among
// the active ones; ties go to the one switched on last) every LateUpdate, and blends briefly
// when the live one changes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/virtual_camera.h"

namespace engine {

class CameraBrain : public Component {
 public:
  /// Length of the ease in-out between two live cameras, on the real clock. [>= 0] [Units: s]
  float blendTime = 0.5f;

  /// The virtual camera that drives the main camera now (null when none is active).
  VirtualCamera* Live() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  /// Picks the live camera among the active ones (null when none).
  static VirtualCamera* ChooseLive(const class World& world);

  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  glm::vec3 fromPosition_{0.0f};
  glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float fromFov_ = 50.0f;
};

}  // namespace engine
