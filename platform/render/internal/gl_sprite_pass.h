#pragma once
// Internal: lines and particles, camera-facing quads drawn over the meshes in batches.

#include <glm/glm.hpp>

#include "platform/render/internal/gl_api.h"
#include "platform/render/internal/gl_sprite_quads.h"

namespace engine {
class Camera;
struct RenderStats;
}  // namespace engine

namespace engine::render::detail {

struct FrameScene;
class GlQuadIndices;
class GlTextureCache;

class GlSpritePass {
 public:
  GlSpritePass() = default;
  GlSpritePass(const GlSpritePass&) = delete;
  GlSpritePass& operator=(const GlSpritePass&) = delete;
  /// Needs the GL context current.
  ~GlSpritePass();

  /// Its vertex array reads `quadIndices`; false with one log line when the shader fails.
  bool Init(GLuint quadIndices);
  /// The scene's lines, then its particles, into the bound scene target.
  void Draw(const FrameScene& scene, const Camera& camera, const glm::mat4& viewProj,
            GlQuadIndices& quadIndices, GlTextureCache& textures, RenderStats& stats);
  /// An empty draw in each blend and depth state lines and particles use, into the bound
  /// target, so the first burst of sparks does not wait for the driver.
  void WarmBlends(GLuint emptyVao);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  SpriteQuads quads_;
};

}  // namespace engine::render::detail
