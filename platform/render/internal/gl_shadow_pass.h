#pragma once
// Internal: the shadow map pass, the casters' depth seen from the sun into a square map.

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/internal/gl_dynamic_batch.h"
#include "platform/render/internal/gl_program.h"

namespace engine {
class Camera;
struct RenderStats;
}  // namespace engine

namespace engine::render::detail {

struct DrawItem;
struct FrameLight;
class GlMeshCache;
class GlJointUpload;

inline constexpr int kMaxShadowMapSize = 1024;  // [texels] on each side
inline constexpr int kMinShadowMapSize = 256;   // [texels]

/// The shadow map's side for a 3D picture of w x h pixels: the largest power of two not above
/// its longer side, within the limits. A map finer than the picture's pixels shows nothing
/// more, and at a lower render scale its texels stay as large on screen as at full scale.
int ShadowMapSizeFor(int width, int height);

class GlShadowPass {
 public:
  GlShadowPass() = default;
  GlShadowPass(const GlShadowPass&) = delete;
  GlShadowPass& operator=(const GlShadowPass&) = delete;
  /// Needs the GL context current.
  ~GlShadowPass();

  /// The programs and the map's target; false with one log line when one fails.
  bool Init();
  /// Remakes the map, cleared to "lit", when its side changes. [size: texels]
  void Ensure(int size);
  int Size() const { return size_; }
  /// The light's view and projection over the part of the camera's view that gets shadows.
  glm::mat4 LightMatrix(const Camera& camera, float aspect, const FrameLight& light) const;
  /// Draws the casters' depth; leaves back faces culled.
  void Draw(const std::vector<DrawItem>& casters, const glm::mat4& lightViewProj,
            GlMeshCache& meshes, GlJointUpload& joints, RenderStats& stats);
  /// The depth texture, for the lit passes to compare against.
  GLuint Map() const { return texture_; }

 private:
  MeshProgram static_, skinned_;
  GlDynamicBatch batch_;
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
};

}  // namespace engine::render::detail
