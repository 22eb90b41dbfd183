/*
 * Brings the rendered scene into the target framebuffer, applying the vignette, saturation,
 * contrast and tint. Multisampled colour is first resolved into resolveTex; otherwise the scene is
 * already there. The pass covers the whole target, so it has to run after the meshes and sprites
 * and before the overlay.
 */
#include "platform/render/internal/gl_post_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/internal/gl_frame_targets.h"
#include "platform/render/internal/gl_program.h"
#include "platform/render/internal/gl_shaders.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {

GlPostPass::~GlPostPass() {
  if (program_) glDeleteProgram(program_);
}

bool GlPostPass::Init(GLuint emptyVao) {
  emptyVao_ = emptyVao;
  program_ = LinkProgram("post", shaders::kFullScreenVertex, shaders::kPostFragment);
  return program_ != 0;
}

void GlPostPass::Draw(const PostSettings& post, const GlFrameTargets& targets, RenderStats& stats) {
  if (targets.resolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.resolveFbo);
    // A multisampled source can't be scaled while it is resolved, so both rectangles are equal;
    // the change to frame size happens in the draw below.
    glBlitFramebuffer(0, 0, targets.width, targets.height, 0, 0, targets.width, targets.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targets.targetFbo);
  // Stretches the 3D picture over the screen.
  glViewport(0, 0, targets.frameWidth, targets.frameHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The result replaces the target's old contents, so nothing may blend with them.
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uScene"), 0);
  glUniform1f(glGetUniformLocation(program_, "uVignette"), post.vignette);
  glUniform1f(glGetUniformLocation(program_, "uSaturation"), post.saturation);
  glUniform1f(glGetUniformLocation(program_, "uContrast"), post.contrast);
  glUniform3fv(glGetUniformLocation(program_, "uTint"), 1, glm::value_ptr(post.tint));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets.resolveTex);
  glBindVertexArray(emptyVao_);
  // The vertex array has no attributes, so the vertex shader must derive its three corners from
  // the vertex number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

}  // namespace engine::render::detail
