// The OpenGL ES 3.0 backend. One frame: shadow map, sky, opaque meshes, transparent meshes,
// lines and particles into the scene target (multisampled when the driver allows) at the
// screen's resolution (screen::ResolutionWidth/Height), resolve, post-process stretched into
// the frame target at the screen's own size, then the overlay at those pixels, so the interface
// stays sharp whatever the 3D picture's resolution. Present() scales the frame into the window.

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_api.h"
#include "platform/render/internal/gl_blend.h"
#include "platform/render/internal/gl_frame_light.h"
#include "platform/render/internal/gl_frame_targets.h"
#include "platform/render/internal/gl_joint_upload.h"
#include "platform/render/internal/gl_mesh_cache.h"
#include "platform/render/internal/gl_mesh_pass.h"
#include "platform/render/internal/gl_overlay_pass.h"
#include "platform/render/internal/gl_post_pass.h"
#include "platform/render/internal/gl_present.h"
#include "platform/render/internal/gl_quad_indices.h"
#include "platform/render/internal/gl_screenshot.h"
#include "platform/render/internal/gl_shadow_pass.h"
#include "platform/render/internal/gl_sky_pass.h"
#include "platform/render/internal/gl_sprite_pass.h"
#include "platform/render/internal/gl_texture_cache.h"
#include "platform/render/internal/renderer_backend.h"
#include "platform/render/internal/static_batches.h"
#include "platform/render/light.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"

namespace engine::render::detail {
namespace {

// Runs the passes in frame order; each pass owns its program and buffers, the backend owns
// what several passes share (the targets, the caches, the quad indices).
class GlBackend final : public Renderer::Backend {
 public:
  explicit GlBackend(Window& window) : window_(window) {}
  ~GlBackend() override;
  bool Init();

  bool IsNull() const override { return false; }
  void Render(World& world, const OverlayList& overlay) override;
  void PrepareScene(World& world, const OverlayList& overlay,
                    const std::function<bool(const Object&)>& mayMove, bool warm) override;
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

 private:
  void DrawWorld(World& world, Camera& camera);

  Window& window_;
  GLuint emptyVao_ = 0;  // the full-screen triangle of the sky and post passes
  GlFrameTargets targets_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlQuadIndices quadIndices_;
  GlJointUpload joints_;
  GlShadowPass shadowPass_;
  GlSkyPass skyPass_;
  GlMeshPass meshPass_;
  GlSpritePass spritePass_;
  GlPostPass postPass_;
  GlOverlayPass overlayPass_;
  FrameScene scene_;
  StaticBatches batches_;
  FrameLight light_{};
};

// The context's version as 10 x major + minor (30 for ES 3.0).
int GlVersion() {
#ifdef __EMSCRIPTEN__
  // WebGL 2 reports itself as "OpenGL ES 3.0 (WebGL 2.0 ...)".
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

bool GlBackend::Init() {
  window_.MakeCurrent();
  if (const int version = GlVersion(); version < 30) {
    LogError("renderer: OpenGL ES 3.0 is needed, the context offers " + std::to_string(version));
    return false;
  }
  glGenVertexArrays(1, &emptyVao_);
  quadIndices_.Create();
  if (!meshPass_.Init() || !skyPass_.Init(emptyVao_) || !spritePass_.Init(quadIndices_.Buffer()) ||
      !overlayPass_.Init(quadIndices_.Buffer()) || !postPass_.Init(emptyVao_) ||
      !shadowPass_.Init())
    return false;
  targets_.ChooseSamples();
  quadIndices_.Ensure(1024);
  // Our view matrices mirror z (cameras look along +z), so front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  LogInfo(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
          ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
          std::to_string(targets_.Samples()) + "x multisampling");
  return true;
}

GlBackend::~GlBackend() {
  // The members free their GL objects after this, with the context current.
  window_.MakeCurrent();
  glDeleteVertexArrays(1, &emptyVao_);
}

void GlBackend::DrawWorld(World& world, Camera& camera) {
  // The screen's shape, not the target's: the picture is stretched over the screen, so it
  // matches the camera's projection of screen points even when the resolution rounds off.
  float aspect = float(targets_.frameWidth) / float(targets_.frameHeight);
  glm::mat4 view = camera.ViewMatrix();
  glm::mat4 viewProj = camera.ProjectionMatrix(aspect) * view;
  glm::vec3 cameraPos = camera.GetTransform().Position();
  light_ = LightOf(FindLight(world));
  glm::mat4 lightVP(1.0f);
  if (light_.shadows) lightVP = shadowPass_.LightMatrix(camera, aspect, light_);
  batches_.Check();
  CollectScene(world, viewProj, view, light_.shadows ? &lightVP : nullptr, scene_, &batches_);
  stats.renderersVisible = scene_.visible;
  stats.renderersCulled = scene_.culled;
  if (light_.shadows) shadowPass_.Draw(scene_.casters, lightVP, meshes_, joints_, stats);

  glBindFramebuffer(GL_FRAMEBUFFER, targets_.sceneFbo);
  glViewport(0, 0, targets_.width, targets_.height);
  glDepthMask(GL_TRUE);
  glm::vec4 bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowPass_.Map());
  glActiveTexture(GL_TEXTURE0);

  if (camera.clear == CameraClear::Sky) skyPass_.Draw(camera, viewProj, cameraPos, light_, stats);
  meshPass_.Draw(scene_,
                 {camera, viewProj, lightVP, cameraPos, light_, 1.0f / float(shadowPass_.Size())},
                 meshes_, textures_, joints_, stats);
  spritePass_.Draw(scene_, camera, viewProj, quadIndices_, textures_, stats);
  glDepthMask(GL_TRUE);
  SetBlend(BlendMode::Opaque);
}

void GlBackend::Render(World& world, const OverlayList& overlay) {
  ++stats.frames;
  stats.drawCalls = stats.triangles = stats.particles = stats.meshUploads = 0;
  stats.renderersVisible = stats.renderersCulled = 0;
  targets_.Ensure(std::max(1, screen::ResolutionWidth()), std::max(1, screen::ResolutionHeight()),
                  std::max(1, screen::Width()), std::max(1, screen::Height()));
  shadowPass_.Ensure(ShadowMapSizeFor(targets_.width, targets_.height));
  PostSettings post;
  if (Camera* camera = FindMainCamera(world)) {
    DrawWorld(world, *camera);
    post = scene_.post;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.sceneFbo);
    glViewport(0, 0, targets_.width, targets_.height);
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  postPass_.Draw(post, targets_, stats);
  overlayPass_.Draw(overlay, targets_, quadIndices_, textures_, stats);
  glBindVertexArray(0);
  targets_.hasFrame = true;
  if (stats.frames % 120 == 0) meshes_.Purge();
}

void GlBackend::PrepareScene(World& world, const OverlayList& overlay,
                             const std::function<bool(const Object&)>& mayMove, bool warm) {
  batches_.Build(world, mayMove);
  if (!warm) return;
  // One frame drawn and thrown away: the driver builds each program's code for the states it
  // is drawn in on first use, and every mesh and texture is sent, inside the load.
  const RenderStats kept = stats;
  Render(world, overlay);
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.sceneFbo);
  glViewport(0, 0, targets_.width, targets_.height);
  glDepthMask(GL_FALSE);
  meshPass_.WarmBlends(emptyVao_);
  spritePass_.WarmBlends(emptyVao_);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  stats = kept;
}

void GlBackend::Present() { PresentFrame(window_, targets_); }

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return ReadFramePixels(targets_, rgba, width, height);
}

}  // namespace

std::unique_ptr<Renderer::Backend> CreateGlBackend(Window& window) {
  auto backend = std::make_unique<GlBackend>(window);
  if (!backend->Init()) return nullptr;
  return backend;
}

}  // namespace engine::render::detail
