/*
 * Draws the 2D quads over the finished picture in the target framebuffer. Draw first sorts the
 * quads into runs that share a texture, without changing what covers what, then writes all
 * vertices run by run and issues one draw per run. The index buffer is shared and belongs to the
 * caller; Init ties it to the vertex array object, so Draw must be given the GlQuadIndices that
 * owns that same buffer.
 */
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
  // Colour bytes are normalised to 0..1 for the shader, while the kind below must stay an integer
  // and so uses the integer form of the call.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        (void*)offsetof(Vertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(Vertex), (void*)offsetof(Vertex, kind));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
  glBindVertexArray(0);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  targetSize_ = glGetUniformLocation(program_, "uTargetSize");
  return true;
}

void GlOverlayPass::Draw(const OverlayList& overlay, const GlFrameTargets& targets,
                         GlQuadIndices& quadIndices, GlTextureCache& textures, RenderStats& stats) {
  const auto& quads = overlay.Quads();
  // Nothing has been bound yet, so an empty overlay leaves the GL state and the target alone.
  if (quads.empty()) return;
  // One texture a draw keeps the driver's programs few: software GL builds one per kind of
  // bound texture. Quads that do not overlap commute, so a quad moves back over later runs
  // it does not touch to the run of its texture (an icon joins the icons before the labels).
  usedRuns_ = 0;
  // The comparisons include equality, so quads that merely share an edge count as overlapping and
  // keep their order.
  auto overlaps = [](const OverlayQuad& q, glm::vec2 lo, glm::vec2 hi) {
    return q.min.x <= hi.x && lo.x <= q.max.x && q.min.y <= hi.y && lo.y <= q.max.y;
  };
  for (size_t i = 0; i < quads.size(); ++i) {
    const OverlayQuad& q = quads[i];
    Run* into = nullptr;
    // The search goes from the newest run back. Take an icon with texture 5, a label with texture
    // 9 and a second icon with texture 5: if the second icon doesn't touch the label it joins the
    // first run, giving two draws; if it does, it opens a third.
    for (size_t r = usedRuns_; r-- > 0;) {
      Run& run = runs_[r];
      // Untextured quads fit in any run, and a run that has only such quads accepts any texture.
      if (q.texture == 0 || run.texture == 0 || run.texture == q.texture) {
        into = &run;
        break;
      }
      // The run's bounding box settles most cases cheaply; its quads are checked one by one only
      // when the box is touched.
      if (!overlaps(q, run.min, run.max)) continue;
      bool clear = true;
      for (uint32_t k : run.quads)
        if (overlaps(q, quads[k].min, quads[k].max)) {
          clear = false;
          break;
        }
      // Something in this run lies under the quad, so moving it further back would put it beneath.
      if (!clear) break;
    }
    if (!into) {
      // Runs are kept from frame to frame so that their quad lists can reuse memory; usedRuns_
      // tells how many are current.
      if (usedRuns_ == runs_.size()) runs_.emplace_back();
      into = &runs_[usedRuns_++];
      into->quads.clear();
      into->texture = 0;
      into->min = q.min;
      into->max = q.max;
    }
    // An untextured quad must not reset the texture that the run already has.
    if (q.texture != 0) into->texture = q.texture;
    into->quads.push_back(uint32_t(i));
    into->min = glm::min(into->min, q.min);
    into->max = glm::max(into->max, q.max);
  }
  vertices_.clear();
  for (size_t r = 0; r < usedRuns_; ++r) {
    for (uint32_t k : runs_[r].quads) {
      const OverlayQuad& q = quads[k];
      const uint32_t c = PackColor(q.color);
      // The kind is stored per vertex because a run can mix plain quads with textured ones: 2 is
      // untextured, 1 a coverage texture, 0 any other.
      const uint32_t kind = q.texture == 0 ? 2u : GlTextureCache::IsCoverage(q.texture) ? 1u : 0u;
      vertices_.push_back({{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, c, kind});
      vertices_.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c, kind});
      vertices_.push_back({{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, c, kind});
      vertices_.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c, kind});
    }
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
  glActiveTexture(GL_TEXTURE0);
  size_t first = 0;
  for (size_t r = 0; r < usedRuns_; ++r) {
    const Run& run = runs_[r];
    glBindTexture(GL_TEXTURE_2D, textures.Texture(run.texture, false));
    // Each quad has six 4-byte indices, hence 24 bytes: a run that follows 10 quads starts at byte
    // 240. This works because the vertices were written in the same run order.
    glDrawElements(GL_TRIANGLES, GLsizei(run.quads.size() * 6), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(first) * 24));
    ++stats.drawCalls;
    first += run.quads.size();
  }
  glActiveTexture(GL_TEXTURE0);
  SetBlend(BlendMode::Opaque);
}

}  // namespace engine::render::detail
