#pragma once
// The short streak behind a ranged enemy's bullet, so a player sees where it comes from.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/line_renderer.h"

namespace game {

class BulletTrail : public engine::Component {
 public:
  engine::Ref<engine::LineRenderer> line;  // point 0 at the bullet, point 1 the tail
  float length = 1.2f;                     // [wu]

  void Start() override;
  void LateUpdate() override;

 private:
  glm::vec3 tail_{0.0f};
};

}  // namespace game
