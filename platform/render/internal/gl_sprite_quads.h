#pragma once
// Internal: the camera-facing quads of one frame's lines and particles, in batches drawn in
// order.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/overlay.h"

namespace engine::render::detail {

struct SpriteVertex {  // 24 bytes
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t color;
};

struct SpriteBatch {
  uint32_t firstQuad, quadCount;
  bool additive;
  int mode;  // 0 soft dot, 1 texture, 2 strip
  TextureId texture;
  bool onTop = false;  // drawn over the scene, with no depth test
};

/// Four vertices per quad, each batch a run of quads.
struct SpriteQuads {
  std::vector<SpriteVertex> vertices;
  std::vector<SpriteBatch> batches;
};

}  // namespace engine::render::detail
