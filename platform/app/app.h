#pragma once
// The application: owns the world, the clocks and services, and runs frames either in a window
// (real time, or fixed frames with --fps) or headless (fixed frames, 1/60 s unless --fps says
// otherwise; scripted or automatic input).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/draw_figures.h"
#include "platform/app/frame_loop.h"
#include "platform/app/frame_times.h"
#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/running_context.h"

namespace engine {

class World;
class Clock;
class RoutineScheduler;
class TweenService;
class Input;
class SceneManager;

struct RunOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // --frames N
  std::optional<double> seconds;  // --seconds S (real clock)
  std::string inputScript;        // --input FILE
  bool untilEnd = false;          // stop 1 s of game time after the level ends
  std::string reportPath;         // --report FILE
  std::string screenshotPath;     // --screenshot FILE
  int width = 540;
  int height = 1170;
  /// --fps N: every frame advances the clocks by 1/N s, windowed too (the window then paces
  /// itself at N frames per second). Unset: 60 headless, the measured frame time windowed.
  std::optional<int> fps;
  /// --render-scale S: the 3D picture's render target held at S of the screen.
  std::optional<float> renderScale;

  /// The fixed frame time of a run, if it has one.
  std::optional<float> FixedFrameTime() const {
    if (fps) return 1.0f / static_cast<float>(*fps);
    if (headless) return 1.0f / 60.0f;
    return std::nullopt;
  }
};

/// What a windowed run needs from the window and renderer; headless runs leave it empty.
struct AppEvents {
  bool quit = false;
  std::optional<bool> pause;  // true: went to the background; false: came back
};
struct WindowBackend {
  /// Feeds pending pointer events into the input and reports app events.
  std::function<void(Input&, AppEvents&)> poll;
  /// Shows the frame (and waits for vsync when it is on).
  std::function<void()> present;
  /// Sleeps out the rest of the frame: `fps` frames per second, or the screen's target frame
  /// rate when `fps` is 0 (no wait when that is unset).
  std::function<void(int fps)> waitFrame;
  /// Seconds on a monotonic clock.
  std::function<double()> now;
  std::function<bool(const std::string&)> screenshot;
};

class App {
 public:
  /// With an engine context of its own (running while the app lives).
  App();
  /// In its owner's context (main makes it first, for the launch options and the sound).
  explicit App(EngineContext& context);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  EngineContext& Context() { return context_; }
  World& GetWorld() { return *world_; }
  Clock& GetClock() { return *clock_; }
  SceneManager& Scenes() { return *scenes_; }
  Input& GetInput() { return *input_; }
  FrameLoop& Loop() { return *loop_; }
  /// The renderer's figures of each drawn frame, for the report (the drawing owner adds them).
  DrawFigures& Draws() { return drawFigures_; }

  /// Loads project settings and the build list and creates build index 0. False with one
  /// message on broken content.
  bool LoadStartScene(std::string& message);

  /// Runs until the options say stop (headless) or the window quits; then the app quits (quit
  /// hooks run) and the report is written. Headless, `window` may be an offscreen one that only
  /// renders, for the screenshot. Returns the exit status: 0, or 1 when a scene load was
  /// refused during the run, the screenshot or the report could not be written (one line on
  /// stderr each).
  int Run(const RunOptions& options, WindowBackend* window);

  /// Run in steps, for a host that calls each frame itself (the browser): Start, then Frame
  /// until it returns false, then Finish. Start returns false with the status when the run
  /// cannot begin; Finish returns the status as Run does. `options` and `window` must outlive
  /// the run.
  bool Start(const RunOptions& options, WindowBackend* window, int& status);
  bool Frame();
  int Finish();
  /// The app went to the background or came back (a host's own signal, e.g. a hidden page):
  /// the same as a window's pause event; paused time counts on no clock.
  void SetPaused(bool paused);
  /// The report of the run Finish ended, as one line of JSON (also without --report).
  const std::string& ReportLine() const { return reportLine_; }

 private:
  bool ShouldStop(const RunOptions& options);
  /// False when a report was asked for and could not be written.
  bool WriteReport(const RunOptions& options, double wallSeconds);
  /// One frame, its work timed for the report (presenting is not part of it).
  void TimedFrame(float realSeconds);

  explicit App(std::unique_ptr<EngineContext> own, EngineContext* context);

  std::unique_ptr<EngineContext> ownContext_;  // first made, last destroyed
  EngineContext& context_;
  RunningContext running_{context_};
  std::unique_ptr<World> world_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenService> tweens_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<FrameLoop> loop_;
  std::optional<double> endedAtGameTime_;
  std::optional<float> lastTimeScale_;
  FrameTimes frameTimes_;
  DrawFigures drawFigures_;
  bool loadedThisFrame_ = false;

  // The run in progress (Start to Finish).
  struct RunState;
  std::unique_ptr<RunState> run_;
  std::string reportLine_;
};

}  // namespace engine
