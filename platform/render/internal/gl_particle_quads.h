#pragma once
// Internal: a particle system's particles, one camera-facing quad each.

#include <glm/glm.hpp>

#include "platform/render/internal/gl_sprite_quads.h"

namespace engine {
class ParticleSystem;
struct RenderStats;
}  // namespace engine

namespace engine::render::detail {

class GlTextureCache;

/// Appends the live particles' quads (counted in stats.particles) and, when there are any,
/// one batch with the system's texture.
void AppendParticleQuads(const ParticleSystem& system, const glm::vec3& right, const glm::vec3& up,
                         GlTextureCache& textures, RenderStats& stats, SpriteQuads& out);

}  // namespace engine::render::detail
