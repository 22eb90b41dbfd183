#pragma once
// Components that draw meshes, and the per-renderer colour overrides.
//
// A shared material (platform/core/material.h) is read by every renderer that points at it;
// a MaterialPropertyBlock changes the colours of one renderer without touching that material
// (the cut effect is tinted per sword this way). Blocks are copied in and out, as values.
//
// Renderers of our own (MeshRenderer, LineRenderer, ParticleSystem) derive from
// RendererComponent, which holds the block. SkinnedMeshRenderer has no room for one, so its
// block lives in a RendererOverrides component on the same object; the free functions
// SetPropertyBlock/GetPropertyBlock below hide that difference.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/material.h"
#include "platform/core/mesh.h"

namespace engine {

class SkinnedMeshRenderer;

/// Colour overrides by shader property name. "_BaseColor" (alias "_Color") multiplies nothing:
/// it replaces the material's base colour; "_EmissionColor" replaces its emission.
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view name, const glm::vec4& color);
  /// False (and `out` untouched) when the block does not hold that property.
  bool GetColor(std::string_view name, glm::vec4& out) const;
  bool HasColor(std::string_view name) const;
  bool IsEmpty() const { return !hasBase_ && !hasEmission_ && others_.empty(); }
  void Clear();

  // Fast access for the renderer.
  bool HasBaseColor() const { return hasBase_; }
  bool HasEmission() const { return hasEmission_; }
  const glm::vec4& BaseColor() const { return base_; }
  const glm::vec4& Emission() const { return emission_; }

 private:
  glm::vec4 base_{1.0f}, emission_{0.0f};
  bool hasBase_ = false, hasEmission_ = false;
  std::vector<std::pair<std::string, glm::vec4>> others_;  // kept for readers, not drawn
};

/// Base of the components the renderer draws: visible while enabled on an active object.
class RendererComponent : public Component {
 public:
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& PropertyBlock() const { return block_; }

 private:
  MaterialPropertyBlock block_;
};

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
