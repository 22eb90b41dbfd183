#pragma once
// Internal: a line renderer's strip, one camera-facing quad per segment.

#include <glm/glm.hpp>

#include "platform/render/internal/gl_sprite_quads.h"

namespace engine {
class LineRenderer;
}

namespace engine::render::detail {

/// Appends the line's quads and, when it has any, one strip batch.
void AppendLineQuads(const LineRenderer& line, const glm::vec3& cameraPos, SpriteQuads& out);

}  // namespace engine::render::detail
