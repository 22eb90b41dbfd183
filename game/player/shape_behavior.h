#pragma once
// The sword's cut effect: a particle effect tinted with the weapon's colour through a
// per-renderer property block (the shared material stays as it is).

#include <glm/glm.hpp>
#include <memory>

#include "game/economy/weapon.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material_property_block.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer_component.h"

namespace game {

class ShapeBehavior : public engine::Component {
 public:
  glm::vec4 currentColor{1.0f};
  std::shared_ptr<Weapon> _weapon;

  void Start() override;
  /// Run by the delayed call "PlayParticles" 0.1 s of game time after the first frame.
  void PlayParticles();

 private:
  engine::Ref<engine::ParticleSystem> _particles;
  engine::Ref<engine::RendererComponent> _renderer;  // the renderer on _particles' object
  engine::MaterialPropertyBlock _propBlock;
};

}  // namespace game
