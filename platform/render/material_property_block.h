#pragma once
// Colour overrides of one renderer.
//
// A shared material (platform/core/material.h) is read by every renderer that points at it;
// a MaterialPropertyBlock changes the colours of one renderer without touching that material
// (the cut effect is tinted per sword this way). Blocks are copied in and out, as values.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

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

}  // namespace engine
