#pragma once
// Internal: the interface overlay, drawn at the frame target's own pixels so it stays sharp
// whatever the 3D picture's resolution.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/internal/gl_api.h"

namespace engine {
class OverlayList;
struct RenderStats;
}  // namespace engine

namespace engine::render::detail {

class GlFrameTargets;
class GlQuadIndices;
class GlTextureCache;

class GlOverlayPass {
 public:
  GlOverlayPass() = default;
  GlOverlayPass(const GlOverlayPass&) = delete;
  GlOverlayPass& operator=(const GlOverlayPass&) = delete;
  /// Needs the GL context current.
  ~GlOverlayPass();

  /// Its vertex array reads `quadIndices`; false with one log line when the shader fails.
  bool Init(GLuint quadIndices);
  /// The list's quads over the frame target, one draw per run of quads that reads one texture
  /// (plain-colour quads read none and join any run). A quad joins an earlier run of its
  /// texture when it overlaps no quad drawn after that run, so the picture is the list's.
  void Draw(const OverlayList& overlay, const GlFrameTargets& targets, GlQuadIndices& quadIndices,
            GlTextureCache& textures, RenderStats& stats);

 private:
  struct Vertex {  // 24 bytes
    glm::vec2 position;
    glm::vec2 uv;
    uint32_t color;
    uint32_t kind;  // 0: the run's texture; 1: the same, a coverage texture; 2: plain colour
  };
  struct Run {  // quads that read one texture (0: none yet), drawn in one call
    std::vector<uint32_t> quads;
    uint32_t texture = 0;
    glm::vec2 min{0.0f}, max{0.0f};  // around its quads [px]
  };
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint targetSize_ = -1;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  size_t usedRuns_ = 0;  // runs_ keeps its vectors from frame to frame
};

}  // namespace engine::render::detail
