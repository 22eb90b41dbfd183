#pragma once
// One session of the game as main() builds it, headless (null renderer, fixed 1/60 s frames),
// with a save file of its own, sitting in a chosen level before its first touch; and the frame
// statistics the whole-game benchmarks report.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/engine_systems.h"
#include "tests/support/temp_folder.h"

namespace kestrune::bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540;
constexpr int kHeight = 1170;

struct SessionOptions {
  int level = 1;
  bool autoplay = false;   // the built-in player plays
  bool interface = false;  // lay out the interface as a window would (headless skips it)
  int settleFrames = 0;    // frames run once the level is ready
};

class GameSession {
 public:
  explicit GameSession(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// The level is loaded with its game start and its hero.
  bool Ready() const { return ready_; }
  engine::App& App() { return *app_; }
  void Frame() { app_->Loop().RunFrame(kFrame); }
  /// One frame, timed in milliseconds.
  double TimedFrame();

 private:
  kestrune::testing::TempFolder folder_{"kestrune-bench"};
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<engine::EngineSystems> systems_;
  bool ready_ = false;
};

/// The frames per iteration, the median, the 95th percentile and the worst of `ms`.
void ReportFrames(benchmark::State& state, std::vector<double> ms);

}  // namespace kestrune::bench
