/*
 * Draws lines and particles as textured quads in one streamed vertex buffer. Each frame, Draw
 * gathers the quads on the CPU with a list of batches, uploads them once, then issues one indexed
 * draw for each batch with its own texture, blending and depth test. The indices come from the
 * shared quad buffer, which Init records in this pass's vertex array and Draw grows when needed.
 */
#include "platform/render/internal/gl_sprite_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_blend.h"
#include "platform/render/internal/gl_line_quads.h"
#include "platform/render/internal/gl_particle_quads.h"
#include "platform/render/internal/gl_program.h"
#include "platform/render/internal/gl_quad_indices.h"
#include "platform/render/internal/gl_shaders.h"
#include "platform/render/internal/gl_texture_cache.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {

GlSpritePass::~GlSpritePass() {
  if (program_) glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

bool GlSpritePass::Init(GLuint quadIndices) {
  program_ = LinkProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // Each attribute pointer remembers the vertex buffer bound now, so Draw can refill vbo_ without
  // setting the layout again.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, color));
  // Recorded in vao_, so it has to come before the vertex array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBindVertexArray(0);
  return true;
}

// Makes one draw for each pairing of depth test on or off with transparent or additive blending,
// four in all, matching the states Draw uses. The caller binds the target and turns depth writes
// off. With no attribute arrays enabled, all three corners read the same constant values.
void GlSpritePass::WarmBlends(GLuint emptyVao) {
  glBindVertexArray(emptyVao);
  glUseProgram(program_);
  glDisable(GL_CULL_FACE);
  for (bool depth : {true, false}) {
    if (depth)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    for (BlendMode mode : {BlendMode::Transparent, BlendMode::Additive}) {
      SetBlend(mode);
      glDrawArrays(GL_TRIANGLES, 0, 3);  // every corner at one point: nothing drawn
    }
  }
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
}

void GlSpritePass::Draw(const FrameScene& scene, const Camera& camera, const glm::mat4& viewProj,
                        GlQuadIndices& quadIndices, GlTextureCache& textures, RenderStats& stats) {
  quads_.vertices.clear();
  quads_.batches.clear();
  glm::vec3 cameraPos = camera.GetTransform().Position();
  // Batches are drawn in the order they are appended: depth-tested lines first, then particles,
  // then the lines that stay on top, so nothing from this pass covers those.
  for (LineRenderer* line : scene.lines)
    if (!line->onTop) AppendLineQuads(*line, cameraPos, quads_);
  glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
  for (ParticleSystem* system : scene.particles)
    AppendParticleQuads(*system, right, up, textures, stats, quads_);
  for (LineRenderer* line : scene.lines)
    if (line->onTop) AppendLineQuads(*line, cameraPos, quads_);
  if (quads_.batches.empty()) return;
  // Four vertices make a quad. Ensure may leave no vertex array bound, so it has to run before
  // vao_ is bound below.
  quadIndices.Ensure(uint32_t(quads_.vertices.size() / 4));
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.vertices.size() * sizeof(SpriteVertex)),
               quads_.vertices.data(), GL_STREAM_DRAW);
  glUseProgram(program_);
  glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProj"), 1, GL_FALSE,
                     glm::value_ptr(viewProj));
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  GLint modeLoc = glGetUniformLocation(program_, "uMode");
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  for (const SpriteBatch& b : quads_.batches) {
    if (b.onTop)
      glDisable(GL_DEPTH_TEST);
    else
      glEnable(GL_DEPTH_TEST);
    SetBlend(b.additive ? BlendMode::Additive : BlendMode::Transparent);
    glUniform1i(modeLoc, b.mode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.Texture(b.texture, false));
    // A quad takes 6 indices of 4 bytes, so a batch starts 24 bytes in for each quad before it:
    // firstQuad = 10 gives byte 240, index 60, whose quad begins at vertex 40.
    glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(b.firstQuad) * 24));
    ++stats.drawCalls;
  }
  // The last batch may have left the depth test off, and culling was off for all of them. Blending
  // is left as the last batch set it, for the caller to reset.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace engine::render::detail
