/*
 * Turns live particles into camera-facing squares and appends them to the shared sprite vertices
 * as one batch. The caller's right and up vectors span each square, so they should be of unit
 * length for sizes to hold. Vertices are appended in particle order, without sorting by depth.
 */
#include "platform/render/internal/gl_particle_quads.h"

#include <algorithm>

#include "platform/render/internal/gl_blend.h"
#include "platform/render/internal/gl_texture_cache.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {

void AppendParticleQuads(const ParticleSystem& system, const glm::vec3& right, const glm::vec3& up,
                         GlTextureCache& textures, RenderStats& stats, SpriteQuads& out) {
  std::vector<SpriteVertex>& vertices = out.vertices;
  // Batches count in quads, so whatever was appended earlier must have come in groups of four
  // vertices.
  uint32_t first = uint32_t(vertices.size() / 4);
  const MaterialPropertyBlock& block = system.PropertyBlock();
  glm::vec4 blockTint = block.HasBaseColor() ? block.BaseColor() : glm::vec4(1.0f);
  for (const Particle& p : system.Particles()) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // The factor runs from x at birth to y at the end of life. With size 2 and factors 1 and 0.2,
    // a particle halfway through its life measures 2 * 0.6 = 1.2.
    float size = p.size * (system.sizeOverLifetime.x +
                           (system.sizeOverLifetime.y - system.sizeOverLifetime.x) * t);
    glm::vec4 color = glm::mix(system.colorOverLifetimeStart, system.colorOverLifetimeEnd, t) *
                      p.tint * blockTint;
    uint32_t c = PackColor(color);
    glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    vertices.push_back({p.position - r - u, {0, 0}, c});
    vertices.push_back({p.position + r - u, {1, 0}, c});
    vertices.push_back({p.position + r + u, {1, 1}, c});
    vertices.push_back({p.position - r + u, {0, 1}, c});
  }
  uint32_t quads = uint32_t(vertices.size() / 4) - first;
  stats.particles += int(quads);
  // An idle system adds no batch and doesn't look up its texture.
  if (!quads) return;
  TextureId texture = textures.MaterialTexture(system.texture);
  out.batches.push_back(
      {first, quads, system.blend == ParticleBlend::Additive, texture ? 1 : 0, texture});
}

}  // namespace engine::render::detail
