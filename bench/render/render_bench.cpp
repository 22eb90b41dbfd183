// Renderer costs on a level-sized side view: 200 wu of platforms, crates, props and enemies
// along z, seen by the side camera, with the sun's shadows, an aim line and sparks.
//   CullAndSubmit: CPU time to gather, cull and sort the draw list (no GL), 500 renderers.
//   GlFrame: one whole frame on the GL renderer at 540 x 1170, presented to the window, with
//     the scenery one renderer each or merged as a level's load merges it (third argument).
//   GlFirstFrame: the first frame of a fresh renderer, cold or after the scene was prepared
//     (merged and drawn once unseen) as a level's load prepares it.
//     Run under xvfb-run: on this machine that is Mesa's software rasteriser.

#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

MaterialPtr Colour(glm::vec3 c) {
  auto m = std::make_shared<Material>();
  m->baseColor = glm::vec4(c, 1.0f);
  return m;
}

struct Level {
  Camera* camera = nullptr;
  int renderers = 0;
};

void Place(World& world, const MeshPtr& mesh, const MaterialPtr& material, glm::vec3 at,
           glm::vec3 scale, Level& level) {
  Object& o = world.CreateObject("Prop" + std::to_string(level.renderers));
  o.GetTransform().SetPosition(at);
  o.GetTransform().SetLocalScale(scale);
  o.AddComponent<MeshFilter>()->mesh = mesh;
  o.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  ++level.renderers;
}

/// `renderers` mesh renderers spread along 200 wu of z; the camera stands at `cameraZ`.
Level BuildLevel(World& world, int renderers, float cameraZ) {
  Level level;
  const MeshPtr cube = MakeCube(), sphere = MakeSphere(16), capsule = MakeCapsule(12),
                cylinder = MakeCylinder(12);
  const MaterialPtr ground = Colour({0.45f, 0.62f, 0.38f}), rock = Colour({0.55f, 0.5f, 0.46f}),
                    crate = Colour({0.72f, 0.5f, 0.28f}), enemy = Colour({0.8f, 0.25f, 0.2f}),
                    leaf = Colour({0.3f, 0.55f, 0.3f});
  for (int i = 0; i < 20 && level.renderers < renderers; ++i)
    Place(world, cube, ground, {0, -0.5f, 10.0f * i + 3.5f}, {4, 1, 7}, level);
  for (int i = 0; level.renderers < renderers; ++i) {
    const float z = 0.4f * static_cast<float>(i % 500);
    const float x = static_cast<float>(i % 7) - 3.0f;
    switch (i % 5) {
      case 0:
        Place(world, cube, crate, {x * 0.4f, 0.5f, z}, glm::vec3(1.0f), level);
        break;
      case 1:
        Place(world, capsule, enemy, {0, 1.0f, z}, {0.6f, 0.9f, 0.6f}, level);
        break;
      case 2:
        Place(world, sphere, leaf, {6 + x, 2.5f, z}, glm::vec3(2.0f), level);
        break;
      case 3:
        Place(world, cylinder, rock, {8 + x, 1.5f, z}, {1, 1.5f, 1}, level);
        break;
      default:
        Place(world, cube, rock, {10 + x, 3.0f, z}, {2, 6, 2}, level);
        break;
    }
  }
  Object& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.GetTransform().SetPosition({-16, 3, cameraZ});
  cam.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(16, -2, 0))));
  level.camera = cam.AddComponent<Camera>();
  Object& sun = world.CreateObject("Sun");
  sun.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(0.5f, -1.0f, 0.4f))));
  sun.AddComponent<Light>();

  Object& line = world.CreateObject("AimLine");
  auto* l = line.AddComponent<LineRenderer>();
  l->positions = {{0, 1, cameraZ - 2}, {0, 2, cameraZ + 3}};
  Object& fx = world.CreateObject("Sparks");
  fx.GetTransform().SetPosition({0, 1.5f, cameraZ});
  auto* sparks = fx.AddComponent<ParticleSystem>();
  sparks->rateOverTime = 0.0f;
  sparks->Emit(150);
  return level;
}

void BM_CullAndSubmit(benchmark::State& state) {
  screen::Reset(540, 1170);
  kestrune::testing::TestWorld world;
  const Level level = BuildLevel(world, static_cast<int>(state.range(0)), 100.0f);
  render::detail::FrameScene scene;
  const glm::mat4 view = level.camera->ViewMatrix();
  const glm::mat4 viewProjection = level.camera->ViewProjection();
  // The shadow box around the camera's view, as the GL renderer fits it.
  const glm::mat4 lightViewProjection =
      glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, -60.0f, 60.0f) *
      glm::lookAt(glm::vec3(0, 20, 100), glm::vec3(0, 0, 100), glm::vec3(0, 0, 1));
  for (auto _ : state) {
    render::detail::CollectScene(world, viewProjection, view, &lightViewProjection, scene);
    benchmark::DoNotOptimize(scene.opaque.data());
  }
  state.counters["renderers"] = level.renderers;
  state.counters["drawn"] = scene.visible;
  state.counters["culled"] = scene.culled;
  state.counters["casters"] = static_cast<double>(scene.casters.size());
}
BENCHMARK(BM_CullAndSubmit)->Arg(500)->Unit(benchmark::kMicrosecond);

// The whole frame on the GL renderer, Present included, vertical sync off; the second argument
// is the 3D picture's render scale in percent (the frame and its overlay stay 540 x 1170), the
// third 1 when the scene was prepared (its static scenery merged) first.
void BM_GlFrame(benchmark::State& state) {
  SetLogLevel(LogLevel::Warn);
  screen::Reset(540, 1170);
  screen::HoldRenderScale(static_cast<float>(state.range(1)) / 100.0f);
  screen::SetVSyncCount(0);
  WindowOptions options;
  options.resizable = false;
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) {
    state.SkipWithError("no display with OpenGL ES 3.0 (run under xvfb-run)");
    return;
  }
  std::unique_ptr<Renderer> renderer = Renderer::CreateGl(*window);
  if (!renderer) {
    state.SkipWithError("the GL renderer did not start");
    return;
  }
  {
    kestrune::testing::TestWorld world;
    const Level level = BuildLevel(world, static_cast<int>(state.range(0)), 100.0f);
    OverlayList overlay;
    if (state.range(2))
      renderer->PrepareScene(
          world, overlay, [](const Object&) { return false; }, true);
    renderer->Render(world, overlay);  // uploads the meshes once
    renderer->Present();
    for (auto _ : state) {
      window->PollEvents();
      renderer->Render(world, overlay);
      renderer->Present();
    }
    const RenderStats& stats = renderer->Stats();
    state.counters["renderers"] = level.renderers;
    state.counters["drawn"] = stats.renderersVisible;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (state.range(1) == 100)
      renderer->Screenshot(state.range(2) ? "bench_render_merged.png" : "bench_render_frame.png");
  }
  renderer.reset();
  screen::Reset(540, 1170);
  SetLogLevel(LogLevel::Info);
}
BENCHMARK(BM_GlFrame)
    ->Args({500, 100, 0})
    ->Args({500, 100, 1})
    ->Args({500, 75, 0})
    ->Args({500, 50, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The first frame of a fresh renderer on the level, each iteration with a new window, renderer
// and world (not timed); the argument 1 prepares the scene first (not timed either), as a
// level's load does.
void BM_GlFirstFrame(benchmark::State& state) {
  SetLogLevel(LogLevel::Warn);
  screen::Reset(540, 1170);
  screen::SetVSyncCount(0);
  RenderStats last;
  for (auto _ : state) {
    state.PauseTiming();
    WindowOptions options;
    options.resizable = false;
    std::unique_ptr<Window> window = Window::Open(options);
    if (!window) {
      state.SkipWithError("no display with OpenGL ES 3.0 (run under xvfb-run)");
      break;
    }
    std::unique_ptr<Renderer> renderer = Renderer::CreateGl(*window);
    if (!renderer) {
      state.SkipWithError("the GL renderer did not start");
      break;
    }
    {
      kestrune::testing::TestWorld world;
      BuildLevel(world, static_cast<int>(state.range(0)), 100.0f);
      OverlayList overlay;
      if (state.range(1))
        renderer->PrepareScene(
            world, overlay, [](const Object&) { return false; }, true);
      state.ResumeTiming();
      renderer->Render(world, overlay);
      renderer->Present();
      state.PauseTiming();
      last = renderer->Stats();
    }
    renderer.reset();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = last.drawCalls;
  state.counters["mesh_uploads"] = last.meshUploads;
  screen::Reset(540, 1170);
  SetLogLevel(LogLevel::Info);
}
BENCHMARK(BM_GlFirstFrame)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
