#include "platform/render/internal/gl_overlay_pass.h"

#include <cstddef>

#include "platform/render/internal/gl_blend.h"
#include "platform/render/internal/gl_frame_targets.h"
#include "platform/render/internal/gl_program.h"
#include "platform/render/internal/gl_quad_indices.h"
#include "platform/render/internal/gl_shaders.h"
#include "platform/render/internal/gl_texture_cache.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {

GlOverlayPass::~GlOverlayPass() {
  if (program_) glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

bool GlOverlayPass::Init(GLuint quadIndices) {
  program_ = LinkProgram("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment);
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        (void*)offsetof(Vertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(Vertex), (void*)offsetof(Vertex, slot));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBindVertexArray(0);
  glUseProgram(program_);
  GLint units[kTextureSlots];
  for (int i = 0; i < kTextureSlots; ++i) units[i] = i;
  glUniform1iv(glGetUniformLocation(program_, "uTextures"), kTextureSlots, units);
  targetSize_ = glGetUniformLocation(program_, "uTargetSize");
  return true;
}

void GlOverlayPass::Draw(const OverlayList& overlay, const GlFrameTargets& targets,
                         GlQuadIndices& quadIndices, GlTextureCache& textures, RenderStats& stats) {
  const auto& quads = overlay.Quads();
  if (quads.empty()) return;
  // Runs in list order, each as long as its textures fit the shader's units: the interface's
  // images and its text (font atlases) interleave freely inside one draw.
  runs_.clear();
  vertices_.clear();
  for (size_t i = 0; i < quads.size(); ++i) {
    const OverlayQuad& q = quads[i];
    if (runs_.empty()) runs_.emplace_back().first = i;
    Run* run = &runs_.back();
    int slot = 0;
    while (slot < run->slots && run->textures[slot] != q.texture) ++slot;
    if (slot == run->slots) {
      if (run->slots == kTextureSlots) {
        run->end = i;
        run = &runs_.emplace_back();
        run->first = i;
        slot = 0;
      }
      run->textures[slot] = q.texture;
      run->slots = slot + 1;
    }
    run->end = i + 1;
    uint32_t c = PackColor(q.color);
    uint32_t s = uint32_t(slot) + (GlTextureCache::IsCoverage(q.texture) ? 8u : 0u);
    vertices_.push_back({{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, c, s});
    vertices_.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c, s});
    vertices_.push_back({{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, c, s});
    vertices_.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c, s});
  }
  quadIndices.Ensure(uint32_t(quads.size()));
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBindFramebuffer(GL_FRAMEBUFFER, targets.targetFbo);
  glViewport(0, 0, targets.frameWidth, targets.frameHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Transparent);
  glUseProgram(program_);
  glUniform2f(targetSize_, float(targets.frameWidth), float(targets.frameHeight));
  glBindVertexArray(vao_);
  for (const Run& run : runs_) {
    for (int slot = 0; slot < run.slots; ++slot) {
      glActiveTexture(GLenum(GL_TEXTURE0 + slot));
      glBindTexture(GL_TEXTURE_2D, textures.Texture(run.textures[slot], false));
    }
    glDrawElements(GL_TRIANGLES, GLsizei((run.end - run.first) * 6), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(run.first) * 24));
    ++stats.drawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  SetBlend(BlendMode::Opaque);
}

}  // namespace engine::render::detail
