#pragma once
// The composition root of the engine: every module registered with the content loader and
// plugged into the app's frame (physics, navigation, animators, interface events, rendering),
// and the windowed backend that feeds SDL events into the input and shows frames.

#include <memory>

#include "platform/app/app.h"
#include "platform/render/frame_limiter.h"

namespace engine {

class Window;
class Renderer;

/// Every engine component type and content loader (builtin meshes, materials, models,
/// animator controllers). Idempotent.
void RegisterModuleTypes();

/// Owns what the engine modules need for a run (the physics world and the event system, which
/// it installs in the app's engine context while it lives) and plugs them into an app's frame.
/// The sound service is the owner's: install an audio::AudioSystem in the context first.
class EngineSystems {
 public:
  /// `window` null: headless (null renderer). Applies the project's collision matrix, so call
  /// after the project settings are loaded.
  EngineSystems(App& app, Window* window);
  ~EngineSystems();
  EngineSystems(const EngineSystems&) = delete;
  EngineSystems& operator=(const EngineSystems&) = delete;

  Renderer& GetRenderer() { return *renderer_; }
  /// Poll, present, clock and screenshot over the window; only with a window.
  WindowBackend& Backend() { return backend_; }
  /// Headless, the interface is laid out only when asked (to measure it as a window plays it).
  void SetInterfaceWithoutWindow(bool build) { interfaceWithoutWindow_ = build; }
  /// Headless with an offscreen window: frames are not drawn, only the picture that a
  /// screenshot asks for, of the state the last frame left.
  void SetDrawOnlyForScreenshots(bool only) { drawOnlyForScreenshots_ = only; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Renderer> renderer_;
  WindowBackend backend_;
  FrameLimiter limiter_;
  bool interfaceWithoutWindow_ = false;
  bool drawOnlyForScreenshots_ = false;
};

/// Copies the project settings' collision matrix into the physics layer matrix.
void ApplyCollisionMatrix();

}  // namespace engine
