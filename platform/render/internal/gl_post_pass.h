#pragma once
// Internal: the post-process pass, the resolved 3D picture stretched over the frame target with
// vignette, saturation, contrast and tint.

#include "platform/render/internal/gl_api.h"

namespace engine {
struct PostSettings;
struct RenderStats;
}  // namespace engine

namespace engine::render::detail {

class GlFrameTargets;

class GlPostPass {
 public:
  GlPostPass() = default;
  GlPostPass(const GlPostPass&) = delete;
  GlPostPass& operator=(const GlPostPass&) = delete;
  /// Needs the GL context current.
  ~GlPostPass();

  /// `emptyVao` draws the full-screen triangle; false with one log line when the shader fails.
  bool Init(GLuint emptyVao);
  /// Resolves the scene target when it is multisampled, then fills the frame target.
  void Draw(const PostSettings& post, const GlFrameTargets& targets, RenderStats& stats);

 private:
  GLuint program_ = 0;
  GLuint emptyVao_ = 0;
};

}  // namespace engine::render::detail
