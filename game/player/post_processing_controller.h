#pragma once
// A post-processing volume's blend weight, for bindings made by designers.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/post_process_volume.h"

namespace game {

/// Sets a post-processing volume's blend weight, for bindings made by designers.
class PostProcessingController : public engine::Component {
 public:
  engine::Ref<engine::PostProcessVolume> postProcessVolume;

  void ChangePostProcessValue(float value);
  void EnablePostProcess() {}
};

}  // namespace game
