/*
 * Tints the particle effect on or below its object with the weapon's colour, then has a delayed
 * call start it by method name.
 */
#include "game/player/shape_behavior.h"

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/time/tween.h"

namespace game {

void ShapeBehavior::Start() {
  _particles = GetObject().GetComponentInChildren<engine::ParticleSystem>();
  _renderer =
      _particles ? _particles->GetObject().GetComponent<engine::RendererComponent>() : nullptr;
  _propBlock = engine::MaterialPropertyBlock();
  // A shape without a weapon stays dark and never plays.
  if (!_weapon) return;
  currentColor = _weapon->particleColor;
  if (_renderer) {
    // Reading the block first keeps the renderer's other overrides when it is written back with
    // the two colours changed.
    _renderer->GetPropertyBlock(_propBlock);
    _propBlock.SetColor("_BaseColor", currentColor);
    _propBlock.SetColor("_EmissionColor", currentColor);
    _renderer->SetPropertyBlock(_propBlock);
  }
  engine::Running().Get<engine::TweenService>().Invoke(*this, "PlayParticles", 0.1f);
}

void ShapeBehavior::PlayParticles() {
  if (_particles) _particles->Play();
}

}  // namespace game
