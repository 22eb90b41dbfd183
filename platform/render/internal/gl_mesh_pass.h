#pragma once
// Internal: the 3D scene's meshes, lit and shadowed: the opaque ones, then the transparent
// ones far to near without writing depth.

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
struct FrameScene;
class GlMeshCache;
class GlTextureCache;
class GlJointUpload;

/// What the mesh pass draws one frame with.
struct MeshPassView {
  const Camera& camera;
  glm::mat4 viewProj;
  glm::mat4 lightViewProj;
  glm::vec3 cameraPos;
  const FrameLight& light;
  float shadowTexel;  // one texel of the shadow map [uv]
};

class GlMeshPass {
 public:
  GlMeshPass() = default;
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;
  /// Needs the GL context current.
  ~GlMeshPass();

  /// False with one log line when a program fails.
  bool Init();
  /// Into the bound scene target, the shadow map on texture unit 1; leaves depth writes off
  /// for the sprites drawn after it.
  void Draw(const FrameScene& scene, const MeshPassView& view, GlMeshCache& meshes,
            GlTextureCache& textures, GlJointUpload& joints, RenderStats& stats);
  /// An empty draw of each program in each blend the frame has not used yet (the driver
  /// builds a program's code per state on its first draw), into the bound target; leaves
  /// depth writes off.
  void WarmBlends(GLuint emptyVao);

 private:
  void Setup(const MeshProgram& p, const MeshPassView& view);
  void DrawOne(const DrawItem& item, const MeshProgram& p, const FrameLight& light,
               GlMeshCache& meshes, GlTextureCache& textures, GlJointUpload& joints,
               RenderStats& stats);

  void DrawBatch(const DrawItem& first, const MeshProgram& p, const FrameLight& light,
                 GlTextureCache& textures, RenderStats& stats);
  static void SetSlots(const MeshProgram& p, const GlDynamicBatch::Slot* slots, int count);

  MeshProgram static_, skinned_;
  GlDynamicBatch batch_;
  std::vector<const DrawItem*> pending_;
};

}  // namespace engine::render::detail
