#pragma once
// While aiming, the camera eases to a second distance (the follow offset's x); the player
// controller drives it every frame from whether the aim line is visible.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"
#include "platform/render/post_process_volume.h"

namespace game {

class CameraZoom : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> cm_Virtual;
  float startValue = -16.0f;  // follow-offset x while not aiming; the lower clamp bound
  float maxValue = -12.0f;    // follow-offset x while aiming; the upper clamp bound
  bool allow = false;

  void Start() override;
  void Zoom(float value);

 private:
  engine::Ref<engine::VirtualCamera> transposer;  // the follow-offset holder
};

/// Sets a post-processing volume's blend weight, for bindings made by designers.
class PostProcessingController : public engine::Component {
 public:
  engine::Ref<engine::PostProcessVolume> postProcessVolume;

  void ChangePostProcessValue(float value);
  void EnablePostProcess() {}
};

}  // namespace game
