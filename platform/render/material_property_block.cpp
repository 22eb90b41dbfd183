/*
 * Stores colour overrides by property name. Base colour and emission have their own fields and
 * flags, and other names go into a list that is searched in order. Both spellings of the base
 * colour share one slot, so the later write wins whichever name it used.
 */
#include "platform/render/material_property_block.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, const glm::vec4& color) {
  if (name == "_BaseColor" || name == "_Color") {
    base_ = color;
    hasBase_ = true;
  } else if (name == "_EmissionColor") {
    emission_ = color;
    hasEmission_ = true;
  } else {
    for (auto& [key, value] : others_)
      if (key == name) {
        // Overwriting in place keeps each name in the list once.
        value = color;
        return;
      }
    others_.emplace_back(std::string(name), color);
  }
}

bool MaterialPropertyBlock::GetColor(std::string_view name, glm::vec4& out) const {
  if (name == "_BaseColor" || name == "_Color") {
    if (hasBase_) out = base_;
    return hasBase_;
  }
  if (name == "_EmissionColor") {
    if (hasEmission_) out = emission_;
    return hasEmission_;
  }
  for (const auto& [key, value] : others_)
    if (key == name) {
      out = value;
      return true;
    }
  return false;
}

bool MaterialPropertyBlock::HasColor(std::string_view name) const {
  glm::vec4 ignored;
  return GetColor(name, ignored);
}

void MaterialPropertyBlock::Clear() { *this = MaterialPropertyBlock(); }

}  // namespace engine
