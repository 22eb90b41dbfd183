#pragma once
// Internal: the sun and ambient light one frame draws with.

#include <glm/glm.hpp>

namespace engine {
class Light;
}

namespace engine::render::detail {

struct FrameLight {
  glm::vec3 direction;  // the way the light travels
  glm::vec3 color;
  glm::vec3 ambientSky, ambientGround;
  bool shadows;
  float shadowStrength;
  float shadowDistance;
};

/// The scene's light, or a soft default sun without shadows when `light` is null.
FrameLight LightOf(const Light* light);

}  // namespace engine::render::detail
