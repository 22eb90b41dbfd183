// Start-up as the build grows: from an empty app to the saved level running, through the start
// scene and its level loader, for a build list of 25, 250 and 2500 scenes. Every entry but the
// start scene and the real levels names a file that does not exist, so a start-up that read
// any level besides the saved one would fail here; the time must stay flat as the list grows.
// The saved level is the last of the list. Reports the median start-up in milliseconds.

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

#include "game/flow/game_settings.h"
#include "game/game_types.h"
#include "game/runner/run_report.h"
#include "platform/app/app.h"
#include "platform/app/engine_systems.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/run/launch_options.h"
#include "platform/run/report.h"
#include "platform/save/save_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A content folder that is the checkout's, but with a build list of `scenes` entries: the
/// start scene, placeholders for files that are not there, then the real levels.
class PaddedContent {
 public:
  explicit PaddedContent(int scenes) {
    root_ = fs::temp_directory_path() /
            ("kestrune-startup-" + std::to_string(getpid()) + "-" + std::to_string(scenes));
    fs::remove_all(root_);
    fs::create_directories(root_);
    const fs::path source = KESTRUNE_SOURCE_DIR "/content";
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "build.json")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    std::ifstream in(source / "build.json");
    const json real = json::parse(in)["scenes"];
    json list = json::array({real[0]});
    const int padding = std::max(0, scenes - static_cast<int>(real.size()));
    for (int i = 0; i < padding; ++i) list.push_back("scenes/absent" + std::to_string(i) + ".json");
    for (size_t i = 1; i < real.size(); ++i) list.push_back(real[i]);
    std::ofstream(root_ / "build.json") << json{{"scenes", list}}.dump();
    last_ = static_cast<int>(list.size()) - 1;
  }
  ~PaddedContent() { fs::remove_all(root_); }
  const fs::path& Root() const { return root_; }
  int LastLevel() const { return last_; }

 private:
  fs::path root_;
  int last_ = 0;
};

void BM_StartUpToTheSavedLevel(benchmark::State& state) {
  PaddedContent content(static_cast<int>(state.range(0)));
  const fs::path save =
      fs::temp_directory_path() / ("kestrune-startup-" + std::to_string(getpid()) + ".db");
  engine::SetLogLevel(engine::LogLevel::Warn);
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(save);
    {
      engine::SaveOpenResult opened = engine::SaveStore::Open(save);
      opened.store.SaveInt("current_lvl", content.LastLevel());
    }
    engine::content::SetRoot(content.Root().string());
    engine::screen::Reset(540, 1170);
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    auto app = std::make_unique<engine::App>();
    app->Context().Emplace<engine::audio::AudioSystem>();
    engine::Launch().savePath = save.string();
    engine::Launch().headless = true;
    engine::ContentError error;
    if (!engine::content::LoadProjectSettings(error)) {
      state.SkipWithError(error.Message().c_str());
      break;
    }
    auto systems = std::make_unique<engine::EngineSystems>(*app, nullptr);
    game::InstallReportProviders();
    std::string message;
    if (!app->LoadStartScene(message)) {
      state.SkipWithError(message.c_str());
      break;
    }
    int frames = 0;
    while (app->Scenes().ActiveBuildIndex() != content.LastLevel() && frames < 10) {
      app->Loop().RunFrame(1.0f / 60.0f);
      ++frames;
    }
    const bool reached =
        app->Scenes().ActiveBuildIndex() == content.LastLevel() && game::GameSettings::Instance();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());

    state.PauseTiming();
    const std::string refused = app->Scenes().FirstLoadError();
    systems.reset();
    app.reset();
    engine::content::ClearCaches();
    state.ResumeTiming();
    if (!reached) {
      state.SkipWithError(("the saved level did not come up: " + refused).c_str());
      break;
    }
  }
  fs::remove(save);
  engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_StartUpToTheSavedLevel)
    ->Arg(25)
    ->Arg(250)
    ->Arg(2500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
