/*
 * Paints the sky behind the scene with one full-screen triangle, coloured from the camera's three
 * sky colours and the light. It must run after the target is cleared and before the meshes, since
 * it covers every pixel. The vertex array is borrowed from the caller of Init, so only the program
 * is freed here.
 */
#include "platform/render/internal/gl_sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/internal/gl_frame_light.h"
#include "platform/render/internal/gl_program.h"
#include "platform/render/internal/gl_shaders.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {

GlSkyPass::~GlSkyPass() {
  if (program_) glDeleteProgram(program_);
}

bool GlSkyPass::Init(GLuint emptyVao) {
  emptyVao_ = emptyVao;
  program_ = LinkProgram("sky", shaders::kFullScreenVertex, shaders::kSkyFragment);
  return program_ != 0;
}

void GlSkyPass::Draw(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& cameraPos,
                     const FrameLight& light, RenderStats& stats) {
  // Turning the depth test off also stops depth writes, so the cleared depth survives and later
  // meshes draw over the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  // The inverse takes clip-space points back to world space.
  glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(glGetUniformLocation(program_, "uInvViewProj"), 1, GL_FALSE,
                     glm::value_ptr(inv));
  glUniform3fv(glGetUniformLocation(program_, "uCameraPos"), 1, glm::value_ptr(cameraPos));
  glUniform3fv(glGetUniformLocation(program_, "uTop"), 1,
               glm::value_ptr(glm::vec3(camera.skyTopColor)));
  glUniform3fv(glGetUniformLocation(program_, "uHorizon"), 1,
               glm::value_ptr(glm::vec3(camera.skyHorizonColor)));
  glUniform3fv(glGetUniformLocation(program_, "uBottom"), 1,
               glm::value_ptr(glm::vec3(camera.skyBottomColor)));
  // The light's direction is the way its rays travel, so the sun lies the opposite way.
  glm::vec3 sunDir = -light.direction;
  glUniform3fv(glGetUniformLocation(program_, "uSunDir"), 1, glm::value_ptr(sunDir));
  glUniform3fv(glGetUniformLocation(program_, "uSunColor"), 1, glm::value_ptr(light.color));
  // Core GL ES draws need no attributes, only a vertex array without any enabled; the three
  // corners come from the vertex shader.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

}  // namespace engine::render::detail
