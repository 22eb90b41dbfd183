// What a frame of the real game costs headless (null renderer, fixed 1/60 s frames):
//  - a whole level played by the built-in player, from the first touch to 1 s after the win,
//    with the interface laid out as a window would (interface:1) or skipped as headless runs
//    do (interface:0). The first repetition starts cold (no font atlas, no content cached), as
//    a player's first run does: its worst frame is cold_worst_ms;
//  - a dash through a crowd: a row of props hung on the aim line of level 1, cut one per frame;
//  - level 3 made 1, 10 and 20 times as long, with as many times its enemies and props, the
//    game started and left to run: a frame must cost at most that many times as much (no
//    search over the whole world).
// Each reports the median and the worst frame in milliseconds; level loading is not timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench/game/game_session.h"
#include "game/enemies/enemy_behavior.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/slicing/slice_controller.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/rigidbody.h"
#include "platform/run/report_json.h"
#include "platform/time/clock.h"
#include "platform/ui/font.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace {

using kestrune::bench::GameSession;
using kestrune::bench::kHeight;
using kestrune::bench::kWidth;
using kestrune::bench::ReportFrames;

// A whole level won by the built-in player.
void BM_AutoplayLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool interface = state.range(1) != 0;
  std::vector<double> ms;
  double coldWorst = 0.0;
  bool won = true, cold = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) {
      engine::content::ClearCaches();
      engine::ui::ClearFontCache();
    }
    {
      GameSession session(
          {.level = level, .autoplay = true, .interface = interface, .settleFrames = 2});
      if (!session.Ready()) {
        state.SkipWithError("the level did not load");
        return;
      }
      state.ResumeTiming();
      std::optional<double> endedAt;
      engine::Clock& clock = session.App().GetClock();
      for (int frame = 0; frame < 60 * 60; ++frame) {
        ms.push_back(session.TimedFrame());
        if (cold) coldWorst = std::max(coldWorst, ms.back());
        if (!endedAt && engine::report::LevelEnded()) endedAt = clock.GameTime();
        if (endedAt && clock.GameTime() >= *endedAt + 1.0) break;
      }
      cold = false;
      game::ResultMaster* result = game::ResultMaster::Instance();
      won = won && result && std::string(result->ResultText()) == "won";
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  if (!won) state.SkipWithError("the built-in player did not win");
  state.counters["cold_worst_ms"] = coldWorst;
  ReportFrames(state, std::move(ms));
}
BENCHMARK(BM_AutoplayLevel)
    ->ArgsProduct({{1, 2, 3}, {1, 0}})
    ->ArgNames({"level", "interface"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The first slash of level 1 through a row of props hung on its aim line.
void BM_DashThroughCrowd(benchmark::State& state) {
  const int crowd = static_cast<int>(state.range(0));
  std::vector<double> dash;
  std::vector<double> after;
  int64_t cuts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameSession session({.level = 1, .interface = true, .settleFrames = 2});
    game::PlayerInput* player = game::PlayerInput::Instance();
    engine::ui::Joystick* stick = engine::ui::Joystick::Current();
    engine::World& world = session.App().GetWorld();
    engine::ContentError error;
    engine::Object* crate = engine::content::LoadTemplate("templates/crate.json", world, error);
    if (!session.Ready() || !player || !stick || !crate) {
      state.SkipWithError("level 1 or the crate did not load");
      return;
    }
    // Straight ahead at the cut plane's height, held still until cut.
    const glm::vec3 hero = player->GetTransform().Position();
    game::SliceController* slicer = player->GetObject().GetComponent<game::SliceController>();
    const float height =
        slicer && slicer->cutPlane ? slicer->cutPlane->GetTransform().Position().y - hero.y : 0.9f;
    const float reach = player->lineLength;
    for (int i = 0; i < crowd; ++i) {
      const float z =
          hero.z + 0.8f + (reach - 0.8f) * static_cast<float>(i) / static_cast<float>(crowd);
      engine::Object& o =
          world.Instantiate(*crate, glm::vec3(hero.x, hero.y + height, z), glm::quat(1, 0, 0, 0));
      o.GetTransform().SetLocalScale(glm::vec3(0.35f));
      if (auto* body = o.GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    }
    const size_t piecesBefore = world.FindObjectsWithTag("LevelNumber").size();

    // Press on the start panel, push the stick fully forward, hold, release.
    engine::Input& input = session.App().GetInput();
    const glm::vec2 press(kWidth * 0.5f, kHeight * 0.4f);
    input.PointerDown(press);
    session.Frame();
    float half = 100.0f;
    if (auto* back = stick->background.Get())
      half = std::max(1.0f, back->GetWorldRect().Width() * 0.5f);
    input.PointerMove(press + glm::vec2(half * 1.5f, 0.0f));
    for (int i = 0; i < 10; ++i) session.Frame();
    input.PointerUp(press + glm::vec2(half * 1.5f, 0.0f));
    session.Frame();
    for (int i = 0; i < 120 && !player->canCut; ++i) session.Frame();
    state.ResumeTiming();
    while (player->canCut) dash.push_back(session.TimedFrame());
    for (int i = 0; i < 60; ++i) after.push_back(session.TimedFrame());
    state.PauseTiming();
    cuts += static_cast<int64_t>(world.FindObjectsWithTag("LevelNumber").size() - piecesBefore);
    state.ResumeTiming();
  }
  state.counters["pieces"] = static_cast<double>(cuts) / static_cast<double>(state.iterations());
  std::sort(after.begin(), after.end());
  if (!after.empty()) {
    state.counters["after_median_ms"] = after[after.size() / 2];
    state.counters["after_worst_ms"] = after.back();
  }
  ReportFrames(state, std::move(dash));
}
BENCHMARK(BM_DashThroughCrowd)->Arg(12)->Arg(40)->Iterations(5)->Unit(benchmark::kMillisecond);

// Level 3 made `times` times as long: its ground, enemies and props copied end to end along the
// line of play, and the navigation mesh built again over the longer ground, so that every copy
// stands and walks as the original does (copies set beside the level would fall into the void).
// After the first touch started the game, two seconds of play are timed.
void BM_CrowdedLevel(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  std::vector<double> ms;
  size_t components = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GameSession session({.level = 3, .interface = true, .settleFrames = 2});
    game::PlayerInput* player = game::PlayerInput::Instance();
    engine::World& world = session.App().GetWorld();
    engine::NavSurface* surface = world.FindFirst<engine::NavSurface>();
    const int groundLayer = engine::content::Settings().LayerByName("Ground");
    if (!session.Ready() || !player || !surface || groundLayer < 0) {
      state.SkipWithError("level 3 did not load");
      return;
    }
    // The first touch: press on the start panel and let go without aiming.
    engine::Input& input = session.App().GetInput();
    const glm::vec2 press(kWidth * 0.5f, kHeight * 0.4f);
    input.PointerDown(press);
    session.Frame();
    input.PointerUp(press);
    for (int i = 0; i < 30; ++i) session.Frame();
    std::vector<engine::Object*> ground;
    float nearZ = 0.0f, farZ = 0.0f;
    for (engine::Object* o : world.RootObjects()) {
      if (o->layer != groundLayer || !o->ActiveInHierarchy()) continue;
      const engine::Transform& t = o->GetTransform();
      const float halfLength = 0.5f * std::abs(t.LossyScale().z);
      nearZ = ground.empty() ? t.Position().z - halfLength
                             : std::min(nearZ, t.Position().z - halfLength);
      farZ = ground.empty() ? t.Position().z + halfLength
                            : std::max(farZ, t.Position().z + halfLength);
      ground.push_back(o);
    }
    std::vector<engine::Object*> originals = world.FindObjectsWithTag("Sliceable");
    for (game::EnemyBehavior* e : world.FindAll<game::EnemyBehavior>())
      originals.push_back(&e->GetObject());
    const glm::vec3 step(0.0f, 0.0f, farZ - nearZ + 2.0f);
    auto copyAll = [&](const std::vector<engine::Object*>& objects) {
      for (int copy = 1; copy < times; ++copy)
        for (engine::Object* o : objects) {
          engine::Transform& t = o->GetTransform();
          world.Instantiate(*o, t.Position() + step * static_cast<float>(copy), t.Rotation());
        }
    };
    copyAll(ground);
    if (times > 1 && !surface->BuildNavMesh()) {
      state.SkipWithError("no navigation mesh over the longer level");
      return;
    }
    copyAll(originals);
    for (int i = 0; i < 10; ++i) session.Frame();
    components = world.ComponentCount();
    state.ResumeTiming();
    for (int i = 0; i < 120; ++i) ms.push_back(session.TimedFrame());
  }
  state.counters["components"] = static_cast<double>(components);
  ReportFrames(state, std::move(ms));
}
BENCHMARK(BM_CrowdedLevel)->Arg(1)->Arg(10)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
