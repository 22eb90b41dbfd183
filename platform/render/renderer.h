#pragma once
// Draws a world with its main camera into the render target, then the interface overlay.
//
// Two backends: GL (OpenGL ES 3.0 in a Window's context) and null (headless runs: no GL at
// all; Render only counts frames). The GL frame: shadow map from the first Light, sky
// gradient, opaque meshes (static and skinned) culled by bounds against the view, transparent
// and additive meshes back to front, lines and particles, the post-process volumes (all at the
// screen's resolution, stretched over the screen), then the overlay quads in list order at the
// screen's own pixels. Present() scales the frame into the window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class Object;
class Window;
class OverlayList;

struct RenderStats {
  int64_t frames = 0;        // Render calls so far
  int renderersVisible = 0;  // mesh renderers drawn in the last frame
  int renderersCulled = 0;   // mesh renderers outside the view in the last frame
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
  int meshUploads = 0;  // meshes sent to the GPU in the last frame
};

class Renderer {
 public:
  /// Headless: no GL, nothing drawn; Screenshot fails.
  static std::unique_ptr<Renderer> CreateNull();
  /// Renders with the window's GL context; null with one log line when shaders fail.
  static std::unique_ptr<Renderer> CreateGl(Window& window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool IsNull() const;
  /// One frame of `world` as its main camera sees it, with `overlay` on top. The 3D picture's
  /// target follows screen::ResolutionWidth() x ResolutionHeight() (resolution requests take
  /// effect here); the frame and the overlay are screen::Width() x screen::Height().
  void Render(World& world, const OverlayList& overlay);
  /// At a scene's load: merges its static scenery by material (an object `mayMove` calls
  /// movable, or one under it, stays its own renderer), then draws the world and `overlay`
  /// once unseen (when `warm`), so the programs, meshes and textures it needs are ready before
  /// its first frame. The stats stay those of the last frame. Nothing headless.
  void PrepareScene(World& world, const OverlayList& overlay,
                    const std::function<bool(const Object&)>& mayMove, bool warm);
  /// Shows the last frame in the window, letterboxed (no-op offscreen and headless).
  void Present();
  /// PNG of the last frame at the screen's size; false with one log line on failure.
  bool Screenshot(const std::string& path);
  /// The last frame's pixels, RGBA8 rows bottom-up; false headless.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  const RenderStats& Stats() const;

  class Backend;

 private:
  explicit Renderer(std::unique_ptr<Backend> backend);
  std::unique_ptr<Backend> backend_;
};

/// Registers MeshRenderer, Camera, CameraBrain, VirtualCamera, Light, ParticleSystem,
/// LineRenderer, PostProcessVolume and RendererOverrides with their designer fields.
void RegisterRenderTypes();

}  // namespace engine
