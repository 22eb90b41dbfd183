#pragma once
// A ranged enemy's bullet: flies straight to the point it was aimed at, then flies on. Each
// frame it tests a short ray along its shooter's facing at the moment of firing; meeting the
// hero outside the hero's live cut loses the level. The hero's cut splits the bullet's child
// body and removes the bullet (ConfigureSlicedBullet).

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/layer_mask.h"

namespace game {

class BulletBehavior : public engine::Component {
 public:
  float bulletSpeed = 8.0f;  // per second of game time [wu/s]
  engine::LayerMask playerLayerMask;
  glm::vec3 targetPosition{0.0f};
  glm::vec3 targetForward{0.0f, 0.0f, 1.0f};

  void Update() override;
  void ConfigureSlicedBullet();

  bool FreeFall() const { return freeFall; }

 private:
  bool freeFall = false;
};

}  // namespace game
