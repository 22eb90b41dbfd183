#pragma once
// A ranged enemy's bullet: flies straight to the point it was aimed at, then flies on. Each
// frame it tests a short ray along its shooter's facing at the moment of firing; meeting the
// hero outside the hero's live cut loses the level. The hero's cut splits the bullet's child
// body and removes the bullet (ConfigureSlicedBullet).
//
// BulletTrail draws the short streak behind a bullet so a player sees where it comes from.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/render/line_renderer.h"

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
