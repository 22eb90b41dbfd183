#pragma once
// While aiming, the camera eases back and pans so that the hero, the whole aim route and its
// landing point stay on screen (the follow offset's x is the distance); the player controller
// drives it every frame. The easing runs on real time, so the aim's slow motion does not slow
// it.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/virtual_camera.h"

namespace game {

class CameraZoom : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> cm_Virtual;
  float startValue = -16.0f;  // follow-offset x while not aiming; the lower clamp bound
  float maxValue = -12.0f;    // follow-offset x while aiming; the upper clamp bound
  bool allow = false;
  float margin = 1.2f;      // room kept around the framed points [wu]
  float heroHeight = 1.8f;  // the hero's head above its feet, framed with it [wu]

  void Start() override;
  void Zoom(float value);
  /// Frames `hero` (its feet) and `points` while `aiming`, else eases back to the hero.
  void Frame(bool aiming, const glm::vec3& hero, const std::vector<glm::vec3>& points);
  /// Shakes the view for `seconds` of real time, `size` at first, dying away. [wu]
  void Shake(float seconds, float size);

 private:
  engine::Ref<engine::VirtualCamera> transposer;  // the follow-offset holder
  glm::vec3 framingPan_{0.0f};  // the pan the framing has eased to, without the shake
  float shakeLeft_ = 0.0f;      // [s]
  float shakeTime_ = 0.0f;      // [s]
  float shakeSize_ = 0.0f;      // [wu]
};

}  // namespace game
