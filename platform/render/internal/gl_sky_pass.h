#pragma once
// Internal: the sky, a gradient with a sun drawn behind everything when the camera clears to sky.

#include <glm/glm.hpp>

#include "platform/render/internal/gl_api.h"

namespace engine {
class Camera;
struct RenderStats;
}  // namespace engine

namespace engine::render::detail {

struct FrameLight;

class GlSkyPass {
 public:
  GlSkyPass() = default;
  GlSkyPass(const GlSkyPass&) = delete;
  GlSkyPass& operator=(const GlSkyPass&) = delete;
  /// Needs the GL context current.
  ~GlSkyPass();

  /// `emptyVao` draws the full-screen triangle; false with one log line when the shader fails.
  bool Init(GLuint emptyVao);
  /// Into the bound scene target, without depth.
  void Draw(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& cameraPos,
            const FrameLight& light, RenderStats& stats);

 private:
  GLuint program_ = 0;
  GLuint emptyVao_ = 0;
};

}  // namespace engine::render::detail
