#pragma once
// Internal: the GL blend state of each blend mode, and the vertex colour packing.

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/material.h"

namespace engine::render::detail {

/// Blending for `mode`; the target's alpha stays 1 whatever is drawn.
void SetBlend(BlendMode mode);

/// RGBA8 in one word, red in the low byte, as the vertex formats read it.
inline uint32_t PackColor(const glm::vec4& c) {
  glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return uint32_t(v.r) | uint32_t(v.g) << 8 | uint32_t(v.b) << 16 | uint32_t(v.a) << 24;
}

}  // namespace engine::render::detail
