#include "platform/render/mesh_renderer.h"

#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/skinned_mesh_renderer.h"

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

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  if (materials.empty())
    materials.push_back(std::move(material));
  else
    materials[0] = std::move(material);
}

Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = GetTransform();
  auto* filter = GetObject().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return {t.Position(), t.Position()};
  const Bounds& local = filter->mesh->bounds;
  glm::mat4 m = t.LocalToWorld();
  glm::vec3 center = glm::vec3(m * glm::vec4(local.Center(), 1.0f));
  glm::vec3 e = local.Extents();
  glm::mat3 abs3 =
      glm::mat3(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
  glm::vec3 extent = abs3 * e;
  return {center - extent, center + extent};
}

bool SetPropertyBlock(Component& renderer, const MaterialPropertyBlock& block) {
  if (auto* own = dynamic_cast<RendererComponent*>(&renderer)) {
    own->SetPropertyBlock(block);
    return true;
  }
  if (dynamic_cast<SkinnedMeshRenderer*>(&renderer)) {
    Object& object = renderer.GetObject();
    auto* overrides = object.GetComponent<RendererOverrides>();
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
