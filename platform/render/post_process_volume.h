#pragma once
// A full-screen look applied after the 3D frame and before the interface: colour grade and
// vignette. Every active volume blends in by its weight, in creation order.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class PostProcessVolume : public Component {
 public:
  /// Blend weight: 0 leaves the frame untouched, 1 applies the settings fully. [0..1]
  float weight = 1.0f;
  /// Darkening of the corners. [0..1]
  float vignetteIntensity = 0.0f;
  /// 1 unchanged, 0 grey, above 1 more vivid. [>= 0]
  float saturation = 1.0f;
  /// 1 unchanged. [> 0]
  float contrast = 1.0f;
  /// Multiplies the colour (alpha unused).
  glm::vec4 tint{1.0f};
};

/// The settings that the final pass applies: the identity blended toward each volume.
struct PostSettings {
  float vignette = 0.0f;
  float saturation = 1.0f;
  float contrast = 1.0f;
  glm::vec3 tint{1.0f};
  bool IsIdentity() const {
    return vignette == 0.0f && saturation == 1.0f && contrast == 1.0f && tint == glm::vec3(1.0f);
  }
};

}  // namespace engine
