// What a frame costs headless (null renderer, fixed 1/60 s frames) when the enemies fight back:
// a crowd of melee enemies chasing the hero over one navigation mesh while bullets fly, on the
// real level "Up the Ramps" with its own templates. Reports the median and the worst frame in
// milliseconds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/enemies/bullet_behavior.h"
#include "game/enemies/melee_enemy.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/game_types.h"
#include "game/player/player_input.h"
#include "game/runner/run_report.h"
#include "platform/anim/animator.h"
#include "platform/app/app.h"
#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/run/launch_options.h"
#include "platform/run/report.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLevelName = "Up the Ramps";

/// The build index of the level scene called `name`, or -1.
int LevelNamed(const std::string& name) {
  const fs::path root = KESTRUNE_SOURCE_DIR "/content";
  std::ifstream build(root / "build.json");
  if (!build) return -1;
  const nlohmann::json scenes = nlohmann::json::parse(build)["scenes"];
  for (size_t i = 1; i < scenes.size(); ++i) {
    std::ifstream scene(root / scenes[i].get<std::string>());
    if (scene && nlohmann::json::parse(scene).value("name", "") == name) return static_cast<int>(i);
  }
  return -1;
}

const int kLevel = LevelNamed(kLevelName);

/// The game as main() builds it, sitting in the level before its first touch.
class Session {
 public:
  Session() {
    save_ = fs::temp_directory_path() / ("kestrune-fight-" + std::to_string(getpid()) + ".db");
    fs::remove(save_);
    engine::report::Clear();
    engine::SetLogLevel(engine::LogLevel::Warn);
    engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
    engine::RegisterModuleTypes();
    game::RegisterGameTypes();
    engine::Launch() = engine::LaunchOptions{};
    engine::Launch().savePath = save_.string();
    engine::Launch().levelOverride = kLevel;
    engine::Launch().headless = true;
    engine::screen::Reset(540, 1170);
    app_ = std::make_unique<engine::App>();
    engine::ContentError error;
    if (!engine::content::LoadProjectSettings(error)) return;
    systems_ = std::make_unique<engine::EngineSystems>(*app_, nullptr);
    game::InstallReportProviders();
    std::string message;
    if (!app_->LoadStartScene(message)) return;
    for (int i = 0; i < 30 && !ready_; ++i) {
      Frame();
      ready_ = app_->Scenes().ActiveBuildIndex() == kLevel && game::GameSettings::Instance() &&
               game::PlayerInput::Instance();
    }
  }
  ~Session() {
    systems_.reset();
    app_.reset();
    engine::Launch() = engine::LaunchOptions{};
    fs::remove(save_);
  }
  bool Ready() const { return ready_; }
  engine::App& App() { return *app_; }
  void Frame() { app_->Loop().RunFrame(kFrame); }
  double TimedFrame() {
    auto start = std::chrono::steady_clock::now();
    Frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }

 private:
  fs::path save_;
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<engine::EngineSystems> systems_;
  bool ready_ = false;
};

// `range(0)` melee enemies chasing the hero along the first floor for 1.5 s, and `range(1)`
// bullets in aimed flight toward a point far past the level.
void BM_FightingCrowd(benchmark::State& state) {
  const int melee = static_cast<int>(state.range(0));
  const int bullets = static_cast<int>(state.range(1));
  std::vector<double> ms;
  int chasing = 0;  // summed over the iterations
  for (auto _ : state) {
    state.PauseTiming();
    {
      Session session;
      engine::World& world = session.App().GetWorld();
      engine::ContentError error;
      engine::Object* fighter =
          engine::content::LoadTemplate("templates/melee_enemy.json", world, error);
      engine::Object* shot = engine::content::LoadTemplate("templates/bullet.json", world, error);
      game::PlayerInput* player = game::PlayerInput::Instance();
      if (!session.Ready() || !fighter || !shot || !player) {
        state.SkipWithError("the level or its templates did not load");
        return;
      }
      // Start the level with a tap on the start panel, as a player would.
      engine::Input& input = session.App().GetInput();
      input.PointerDown({270, 500});
      session.Frame();
      input.PointerUp({270, 500});
      session.Frame();

      // The hero waits at the far end of the first floor; the crowd starts 10 to 14 units away
      // and runs at it for the whole measure (close range is a third of 16).
      player->GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
      const glm::vec3 hero = player->GetTransform().Position();
      std::vector<game::MeleeEnemy*> crowd;
      for (int i = 0; i < melee; ++i) {
        const float z = -13.5f + 4.0f * static_cast<float>(i) / static_cast<float>(melee);
        engine::Object& o =
            world.Instantiate(*fighter, glm::vec3(0.0f, 0.0f, z), glm::quat(1, 0, 0, 0));
        if (auto* e = o.GetComponent<game::MeleeEnemy>()) {
          e->radius = 16.0f;
          crowd.push_back(e);
        }
      }
      for (int i = 0; i < bullets; ++i) {
        const float z = hero.z - 3.0f - 0.4f * static_cast<float>(i);
        engine::Object& o =
            world.Instantiate(*shot, glm::vec3(0.0f, 1.0f + 0.05f * i, z), glm::quat(1, 0, 0, 0));
        if (auto* b = o.GetComponent<game::BulletBehavior>()) {
          b->targetPosition = {0.0f, 1.0f, -400.0f};
          b->targetForward = {0.0f, 0.0f, -1.0f};
        }
      }
      session.Frame();
      state.ResumeTiming();
      for (int frame = 0; frame < 90; ++frame) ms.push_back(session.TimedFrame());
      state.PauseTiming();
      // Enemies still in the chase at the end (the crowd queues in the narrow floor).
      for (game::MeleeEnemy* e : crowd)
        if (auto* animator = e->GetObject().GetComponent<engine::anim::Animator>();
            animator && animator->GetBool("Run"))
          ++chasing;
    }
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters["chasing"] =
      static_cast<double>(chasing) / static_cast<double>(state.iterations());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_FightingCrowd)
    ->Args({0, 0})
    ->Args({20, 0})
    ->Args({0, 50})
    ->Args({20, 50})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
