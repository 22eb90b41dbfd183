#pragma once
// Shared material: plain data that content files describe and the renderer reads.
// Renderers point at one shared material; per-renderer overrides live in property blocks
// (platform/render), never in the material itself.

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

struct Material {
  std::string id;  // stable asset id, e.g. "materials/wood.json"
  std::string name;
  glm::vec4 baseColor{1.0f};  // "_BaseColor"
  glm::vec3 emission{0.0f};   // "_EmissionColor"
  std::string texture;  // PNG file (content loading resolves the id to a path), empty for none
  BlendMode blend = BlendMode::Opaque;
  bool flatShaded = true;  // low-poly look: face normals from screen derivatives
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
