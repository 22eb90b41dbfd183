/*
 * Gives callers one way to set and read property blocks, whichever kind of renderer they hold.
 * Renderers derived from RendererComponent store the block themselves, while a skinned one keeps
 * it in a RendererOverrides on its object.
 */
#include "platform/render/renderer_overrides.h"

#include "platform/core/object.h"
#include "platform/render/renderer_component.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine {

bool SetPropertyBlock(Component& renderer, const MaterialPropertyBlock& block) {
  if (auto* own = dynamic_cast<RendererComponent*>(&renderer)) {
    own->SetPropertyBlock(block);
    return true;
  }
  if (dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
    Object& object = renderer.GetObject();
    auto* overrides = object.GetComponent<RendererOverrides>();
    // Later calls find this component and overwrite its block, so one object holds one block for
    // its skinned renderer.
    if (!overrides) overrides = object.AddComponent<RendererOverrides>();
    overrides->block = block;
    return true;
  }
  return false;
}

bool GetPropertyBlock(const Component& renderer, MaterialPropertyBlock& out) {
  if (auto* own = dynamic_cast<const RendererComponent*>(&renderer)) {
    own->GetPropertyBlock(out);
    return true;
  }
  if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
    const MaterialPropertyBlock* block = FindPropertyBlock(*skinned);
    // A skinned renderer without overrides yields an empty block and true; false means the
    // component is no renderer at all, and then out is left untouched.
    out = block ? *block : MaterialPropertyBlock();
    return true;
  }
  return false;
}

const MaterialPropertyBlock* FindPropertyBlock(const SkinnedMeshRenderer& renderer) {
  auto* overrides = renderer.GetObject().GetComponent<RendererOverrides>();
  return overrides ? &overrides->block : nullptr;
}

}  // namespace engine
