#pragma once
// Property blocks of any renderer. SkinnedMeshRenderer has no room for one, so its block lives
// in a RendererOverrides component on the same object; the free functions
// SetPropertyBlock/GetPropertyBlock below hide that difference.

#include "platform/core/component.h"
#include "platform/render/material_property_block.h"

namespace engine {

class SkinnedMeshRenderer;

/// Holds the property block of a SkinnedMeshRenderer on the same object.
class RendererOverrides : public Component {
 public:
  MaterialPropertyBlock block;
};

/// Property blocks of any renderer: RendererComponent's own, or a SkinnedMeshRenderer's
/// (kept in a RendererOverrides added on first use). Other components are refused (false).
bool SetPropertyBlock(Component& renderer, const MaterialPropertyBlock& block);
bool GetPropertyBlock(const Component& renderer, MaterialPropertyBlock& out);
/// The block a skinned renderer draws with; null when none was set.
const MaterialPropertyBlock* FindPropertyBlock(const SkinnedMeshRenderer& renderer);

}  // namespace engine
