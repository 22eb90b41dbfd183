/*
 * Builds a headless game around one app and steps it frame by frame for the benchmarks. The
 * constructor fills in the shared launch options, loads the project settings and start scene, then
 * runs frames until the requested level is active. A benchmark checks Ready(), gathers
 * TimedFrame() results over its iterations and hands them to ReportFrames, which turns them into
 * counters.
 */
#include "bench/game/game_session.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "game/flow/game_settings.h"
#include "game/game_types.h"
#include "game/player/player_input.h"
#include "game/runner/autoplayer.h"
#include "game/runner/run_report.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/run/launch_options.h"
#include "platform/run/report.h"

namespace kestrune::bench {

GameSession::GameSession(const SessionOptions& options) {
  engine::SetLogLevel(engine::LogLevel::Warn);
  engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  app_ = std::make_unique<engine::App>();
  app_->Context().Emplace<engine::audio::AudioSystem>();
  engine::Launch().savePath = folder_.File("save.db");
  engine::Launch().levelOverride = options.level;
  engine::Launch().autoplay = options.autoplay;
  engine::Launch().headless = true;
  engine::screen::Reset(kWidth, kHeight);
  engine::ContentError error;
  // Returning early leaves ready_ false, which is how a failed start reaches the caller.
  if (!folder_.Ok() || !engine::content::LoadProjectSettings(error)) return;
  systems_ = std::make_unique<engine::EngineSystems>(*app_, nullptr);
  systems_->SetInterfaceWithoutWindow(options.interface);
  game::InstallReportProviders();
  std::string message;
  if (!app_->LoadStartScene(message)) return;
  if (options.autoplay) game::Autoplayer::Install();
  // Runs at most 30 frames, half a second of game time, and stops at the first one where level,
  // settings and hero are all present.
  for (int i = 0; i < 30 && !ready_; ++i) {
    Frame();
    ready_ = app_->Scenes().ActiveBuildIndex() == options.level && game::GameSettings::Instance() &&
             game::PlayerInput::Instance();
  }
  for (int i = 0; i < options.settleFrames; ++i) Frame();
}

GameSession::~GameSession() {
  // The systems were built from *app_, so they are destroyed while it still exists.
  systems_.reset();
  app_.reset();
}

double GameSession::TimedFrame() {
  auto start = std::chrono::steady_clock::now();
  Frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void ReportFrames(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) {
    state.SkipWithError("no frames were timed");
    return;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["frames"] =
      static_cast<double>(ms.size()) / static_cast<double>(state.iterations());
  state.counters["median_ms"] = ms[ms.size() / 2];
  // For 3 iterations of 90 frames this reads index 256 of 270, and the median reads 135.
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["worst_ms"] = ms.back();
}

}  // namespace kestrune::bench
