#pragma once
// The component that draws a static mesh. Its colour overrides are in its property block
// (platform/render/renderer_component.h).

#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/material.h"
#include "platform/render/renderer_component.h"

namespace engine {

/// Draws the mesh of the MeshFilter on the same object, one material per sub-mesh (the last
/// material repeats when there are fewer materials than sub-meshes).
class MeshRenderer : public RendererComponent {
 public:
  std::vector<MaterialPtr> materials;
  /// Drawn into the light's shadow map.
  bool castShadows = true;
  /// Darkened where the shadow map says the light is blocked.
  bool receiveShadows = true;

  MaterialPtr SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void SetSharedMaterial(MaterialPtr material);
  /// World-space box around the mesh (empty box at the position without a mesh).
  Bounds WorldBounds() const;
};

}  // namespace engine
