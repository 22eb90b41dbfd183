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
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBindVertexArray(0);
  return true;
}

void GlOverlayPass::Draw(const OverlayList& overlay, const GlFrameTargets& targets,
                         GlQuadIndices& quadIndices, GlTextureCache& textures, RenderStats& stats) {
  const auto& quads = overlay.Quads();
  if (quads.empty()) return;
  vertices_.clear();
  for (const OverlayQuad& q : quads) {
    uint32_t c = PackColor(q.color);
    vertices_.push_back({{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, c});
    vertices_.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c});
    vertices_.push_back({{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, c});
    vertices_.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c});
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
  glUniform2f(glGetUniformLocation(program_, "uTargetSize"), float(targets.frameWidth),
              float(targets.frameHeight));
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  GLint coverage = glGetUniformLocation(program_, "uCoverage");
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  // One draw per run of quads with the same texture, in list order.
  size_t start = 0;
  while (start < quads.size()) {
    size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
    glBindTexture(GL_TEXTURE_2D, textures.Texture(quads[start].texture, false));
    glUniform1i(coverage, GlTextureCache::IsCoverage(quads[start].texture) ? 1 : 0);
    glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(start) * 24));
    ++stats.drawCalls;
    start = end;
  }
  SetBlend(BlendMode::Opaque);
}

}  // namespace engine::render::detail
