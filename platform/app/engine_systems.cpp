#include "platform/app/engine_systems.h"

#include <chrono>

#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/app/content_loaders.h"
#include "platform/app/engine_types.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_settings.h"
#include "platform/content/project_settings.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/window.h"
#include "platform/time/clock.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_warmup.h"
#include "platform/ui/overlay_builder.h"
#include "platform/ui/ui_types.h"

namespace engine {

void RegisterModuleTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  RegisterNavTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  audio::RegisterAudioTypes();
  anim::RegisterAnimTypes();
  RegisterContentLoaders();
}

void ApplyCollisionMatrix() {
  const ProjectSettings& settings = content::Settings();
  physics::ResetLayerCollisions();
  for (int a = 0; a < 32; ++a)
    for (int b = a; b < 32; ++b)
      if (!settings.Collide(a, b)) physics::SetLayerCollision(a, b, false);
}

// Whether an object may move, or be cut, after its scene loads: a body, an animator or a
// skinned mesh moves it; a tag marks it for the game (what can be cut, enemies, chests...).
// Renderers on other objects, and under no such object, are merged as static scenery.
bool MayMove(const Object& object) {
  return object.tag != "Untagged" || object.GetComponent<Rigidbody>() ||
         object.GetComponent<anim::Animator>() || object.GetComponent<SkinnedMeshRenderer>();
}

struct EngineSystems::Impl {
  explicit Impl(EngineContext& c) : context(c) {}
  EngineContext& context;  // where physics and events are installed while these live
  physics::PhysicsWorld physics;
  ui::EventSystem events;
  OverlayList overlay;
};

EngineSystems::EngineSystems(App& app, Window* window)
    : impl_(std::make_unique<Impl>(app.Context())) {
  app.Context().Provide(impl_->physics);
  app.Context().Provide(impl_->events);
  ApplyCollisionMatrix();
  renderer_ = window ? Renderer::CreateGl(*window) : Renderer::CreateNull();
  if (!renderer_) renderer_ = Renderer::CreateNull();

  World& world = app.GetWorld();
  FrameSystems& systems = app.Loop().Systems();
  systems.pointerEvents = [] { ui::DispatchPointerEvents(); };
  systems.physicsStep = [this](float dt) { impl_->physics.Step(dt); };
  systems.physicsBlend = [this](float alpha) { impl_->physics.Interpolate(alpha); };
  systems.navigation = [](float dt) { nav::UpdateAgents(dt); };
  systems.animators = [&world](float dt) { anim::AdvanceAnimators(world, dt); };
  audio::Audio().ApplySettings(audio::LoadMixerSettings("audio/mixer.json"));
  systems.audio = [&app] {
    audio::AudioSystem& sound = audio::Audio();
    if (Camera* camera = Camera::Main())
      sound.SetListener(camera->GetTransform().Position(), camera->GetTransform().Right());
    sound.EndFrame(app.GetClock().RealTime(), app.GetClock().HeardTimeScale());
  };
  systems.pause = [](bool paused) { audio::Audio().SetPaused(paused); };
  auto draw = [this, &world, &app] {
    impl_->overlay.Clear();
    ui::BuildOverlay(world, impl_->overlay);
    renderer_->Render(world, impl_->overlay);
    if (!renderer_->IsNull())
      app.Draws().Add(renderer_->Stats().drawCalls, renderer_->Stats().triangles);
  };
  systems.render = [this, draw] {
    // Nothing shows the interface of a null renderer: its layout is skipped unless asked for.
    if (renderer_->IsNull() && !interfaceWithoutWindow_) return;
    if (drawOnlyForScreenshots_) return;
    draw();
  };
  systems.sceneLoaded = [this, &world] {
    ui::PrepareFontAtlases(world);
    if (renderer_->IsNull()) return;
    // A run that draws only its screenshot merges the scenery too but needs no warm frame.
    impl_->overlay.Clear();
    if (!drawOnlyForScreenshots_) {
      ui::BuildOverlay(world, impl_->overlay);
      // Unseen quads for what the interface may show later (the win panel...), so those
      // textures are sent now, not in the frame a panel opens.
      for (TextureId texture : ui::InterfaceTextures(world)) {
        OverlayQuad unseen;
        unseen.max = {1.0f, 1.0f};
        unseen.color = glm::vec4(0.0f);
        unseen.texture = texture;
        impl_->overlay.Add(unseen);
      }
    }
    renderer_->PrepareScene(world, impl_->overlay, MayMove, !drawOnlyForScreenshots_);
  };

  if (!window) return;
  backend_.poll = [window](Input& input, AppEvents& events) {
    for (const WindowEvent& e : window->PollEvents()) {
      switch (e.type) {
        case WindowEventType::PointerDown:
          input.PointerDown(e.position);
          break;
        case WindowEventType::PointerMove:
          input.PointerMove(e.position);
          break;
        case WindowEventType::PointerUp:
          input.PointerUp(e.position);
          break;
        case WindowEventType::Quit:
          events.quit = true;
          break;
        case WindowEventType::Pause:
          events.pause = true;
          break;
        case WindowEventType::Resume:
          events.pause = false;
          break;
        case WindowEventType::Resize:
          break;  // Present letterboxes into the new size
      }
    }
  };
  backend_.present = [this] { renderer_->Present(); };
#ifndef __EMSCRIPTEN__
  // With vertical sync off (the game's own setting) nothing else holds the window at its
  // target frame rate. In a browser the page's animation frames pace the game.
  backend_.waitFrame = [this](int fps) { limiter_.Wait(fps); };
#endif
  backend_.now = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  backend_.screenshot = [this, draw](const std::string& path) {
    if (drawOnlyForScreenshots_ && !renderer_->IsNull()) draw();
    return renderer_->Screenshot(path);
  };
}

EngineSystems::~EngineSystems() {
  impl_->context.Remove<ui::EventSystem>();
  impl_->context.Remove<physics::PhysicsWorld>();
}

}  // namespace engine
