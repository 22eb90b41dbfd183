#pragma once
// The scene's sun: a directional light along its object's forward (+z) axis, with a shadow
// map, plus the ambient light of the scene (sky above, ground below). The renderer uses the
// first active Light; a scene without one gets a soft default sun from above and behind.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  /// Multiplies `color`. [>= 0]
  float intensity = 1.0f;
  bool shadows = true;
  /// 0: no darkening in shadow, 1: only ambient light in shadow. [0..1]
  float shadowStrength = 0.65f;
  /// Distance from the camera covered by the shadow map. [> 0] [Units: wu]
  float shadowDistance = 45.0f;
  /// Ambient light on surfaces facing up, and facing down.
  glm::vec4 ambientSky{0.55f, 0.6f, 0.72f, 1.0f};
  glm::vec4 ambientGround{0.32f, 0.28f, 0.3f, 1.0f};
};

}  // namespace engine
