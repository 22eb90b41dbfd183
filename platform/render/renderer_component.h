#pragma once
// The base of the renderers of our own (MeshRenderer, LineRenderer, ParticleSystem): it holds
// their property block.

#include "platform/core/component.h"
#include "platform/render/material_property_block.h"

namespace engine {

/// Base of the components the renderer draws: visible while enabled on an active object.
class RendererComponent : public Component {
 public:
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& PropertyBlock() const { return block_; }

 private:
  MaterialPropertyBlock block_;
};

}  // namespace engine
