/*
 * Flattens an optional light into the plain values a frame is lit with, limiting intensity, shadow
 * strength and shadow distance on the way; a null light gives a fixed sun that casts no shadows.
 */
#include "platform/render/internal/gl_frame_light.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/render/light.h"

namespace engine::render::detail {

FrameLight LightOf(const Light* light) {
  FrameLight f;
  if (light) {
    f.direction = glm::normalize(light->GetTransform().Forward());
    // A negative intensity counts as 0, so a light can't subtract colour. There is no upper limit:
    // 2.5 gives channels above 1.
    f.color = glm::vec3(light->color) * std::max(0.0f, light->intensity);
    f.ambientSky = glm::vec3(light->ambientSky);
    f.ambientGround = glm::vec3(light->ambientGround);
    f.shadows = light->shadows;
    f.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    f.shadowDistance = std::max(1.0f, light->shadowDistance);
  } else {
    // No light in the scene: a soft sun from above, behind the camera's left shoulder.
    Light defaults;
    // The direction is the way the light travels, so the negative y makes it shine down.
    f.direction = glm::normalize(glm::vec3(0.45f, -1.0f, 0.35f));
    f.color = glm::vec3(defaults.color) * 0.9f;
    f.ambientSky = glm::vec3(defaults.ambientSky);
    f.ambientGround = glm::vec3(defaults.ambientGround);
    f.shadows = false;
    f.shadowStrength = 0.0f;
    f.shadowDistance = defaults.shadowDistance;
  }
  return f;
}

}  // namespace engine::render::detail
