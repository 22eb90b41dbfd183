// Navigation costs on a level-sized side view: 20 platforms along 200 wu of z at three
// heights, joined by ramps, with crates on some of them and decor on a layer left out.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "tests/platform/nav/nav_test_level.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

using navtest::kPitch;
constexpr int kPlatforms = 20;
constexpr int kDecorLayer = 5;

void BuildLevel(World& world) { navtest::SideViewLevel(world, kPlatforms, kDecorLayer); }
float TopOf(int platform) { return navtest::PlatformTop(platform); }

// Arg: cell size in hundredths of a unit.
void BM_BuildLevelNavMesh(benchmark::State& state) {
  SetLogLevel(LogLevel::Warn);
  kestrune::testing::TestWorld world;
  BuildLevel(world);
  NavSurface& surface = *world.CreateObject("Level").AddComponent<NavSurface>();
  surface.layers = LayerMask::Of(0);
  surface.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  for (auto _ : state) {
    if (!surface.BuildNavMesh()) state.SkipWithError("build failed");
  }
  state.counters["polygons"] = surface.PolygonCount();
  SetLogLevel(LogLevel::Info);
}
BENCHMARK(BM_BuildLevelNavMesh)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// One frame of agents chasing a target that moves along the level, as enemies chase the hero.
void BM_UpdateChasingAgents(benchmark::State& state) {
  SetLogLevel(LogLevel::Warn);
  kestrune::testing::TestWorld world;
  BuildLevel(world);
  NavSurface& surface = *world.CreateObject("Level").AddComponent<NavSurface>();
  surface.layers = LayerMask::Of(0);
  surface.BuildNavMesh();
  std::vector<NavAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    const int platform = (i * 7) % kPlatforms;
    Object& o = world.CreateObject("Enemy" + std::to_string(i));
    o.GetTransform().SetPosition({0, TopOf(platform), kPitch * platform + 1.0f + (i % 3)});
    agents.push_back(o.AddComponent<NavAgent>());
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    const float z = 100.0f + 80.0f * std::sin(t * 0.2f);
    const int platform = static_cast<int>(z / kPitch);
    const glm::vec3 hero{0, TopOf(platform), kPitch * platform + 3.0f};
    for (NavAgent* a : agents) a->SetDestination(hero);
    nav::UpdateAgents(1.0f / 60.0f);
  }
  SetLogLevel(LogLevel::Info);
}
BENCHMARK(BM_UpdateChasingAgents)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
