/*
 * Builds the engine's services around one context and drives a run as Start, repeated Frame calls
 * and Finish; Run is that same sequence in a loop. Each frame takes a fixed or measured time step,
 * feeds scripted input up to the time the frame will reach, then lets the frame loop do the work.
 * Listeners set in the constructor turn time-scale changes, holds, scene loads and log lines into
 * report events, which Finish writes out with the frame timings. The state of a run lives in run_,
 * which Start creates and Finish drops.
 */
#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/input_script.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/run/report_json.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/routine_scheduler.h"
#include "platform/time/tween.h"

namespace engine {

App::App() : App(std::make_unique<EngineContext>(), nullptr) {}
App::App(EngineContext& context) : App(nullptr, &context) {}

// The public constructors pass exactly one of the two arguments. Members initialise in declaration
// order, so ownContext_ is filled before context_ may bind to it, and the context is running
// before the world is made.
App::App(std::unique_ptr<EngineContext> own, EngineContext* context)
    : ownContext_(std::move(own)),
      context_(context ? *context : *ownContext_),
      world_(std::make_unique<World>(context_)),
      clock_(std::make_unique<Clock>()),
      routines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenService>()),
      input_(std::make_unique<Input>()),
      scenes_(std::make_unique<SceneManager>(*world_)) {
  // The destructor takes these four out of the context again, in reverse order, while the objects
  // still exist.
  context_.Provide(*clock_);
  context_.Provide(*routines_);
  context_.Provide(*tweens_);
  context_.Provide(*input_);
  loop_ = std::make_unique<FrameLoop>(*world_, *clock_, *routines_, *tweens_, *input_, *scenes_,
                                      FrameSystems{});
  // An ease that writes the same value every frame is one event, not one per frame.
  clock_->SetTimeScaleListener([this](float v) {
    // lastTimeScale_ starts empty, so the first write is recorded whatever its value; after that,
    // ten frames writing 0.5 give one event.
    if (lastTimeScale_ && *lastTimeScale_ == v) return;
    lastTimeScale_ = v;
    report::Record("timeScale", {{"value", v}});
  });
  clock_->SetHoldListener([](float scale, float seconds) {
    report::Record("timeHold", {{"scale", scale}, {"seconds", seconds}});
  });
  scenes_->SetLoadListener([this](int index, const std::string& name) {
    report::Record("sceneLoad", {{"buildIndex", index}, {"name", name}});
    // Systems() is read at each load, so a sceneLoaded hook installed after construction is still
    // called.
    if (loop_->Systems().sceneLoaded) loop_->Systems().sceneLoaded();
    loadedThisFrame_ = true;
  });
  SetLogSink([](LogLevel, const std::string& line) { report::Record("log", {{"text", line}}); });
}

App::~App() {
  // This body runs before any member is destroyed, so the clearing below still happens inside the
  // running context. Routines and tweens go before the world, so none is left pending on its
  // objects.
  run_.reset();
  SetLogSink({});
  routines_->Clear();
  tweens_->Clear();
  world_->Clear();
  content::ClearCaches();
  context_.Remove<Input>();
  context_.Remove<TweenService>();
  context_.Remove<RoutineScheduler>();
  context_.Remove<Clock>();
}

bool App::LoadStartScene(std::string& message) {
  ContentError error;
  if (!content::LoadProjectSettings(error) || !scenes_->LoadBuildList(error) ||
      !scenes_->LoadSceneNow(0, error)) {
    message = error.Message();
    return false;
  }
  return true;
}

// Asked before each frame, so a limit of 0 frames runs none. The 1e-9 tolerance keeps a sum of
// frame times that rounds just under the limit from costing one more frame.
bool App::ShouldStop(const RunOptions& o) {
  if (o.frames && clock_->FrameCount() >= *o.frames) return true;
  // A run asked for any time at all runs at least one frame, however short the time.
  if (o.seconds && clock_->FrameCount() > 0 && clock_->RealTime() + 1e-9 >= *o.seconds) return true;
  if (o.untilEnd) {
    // The end time is latched at the first check that sees the level ended: seen at 12.5 s of game
    // time, the run stops at the first check at or after 13.5 s.
    if (!endedAtGameTime_ && report::LevelEnded()) endedAtGameTime_ = clock_->GameTime();
    if (endedAtGameTime_ && clock_->GameTime() >= *endedAtGameTime_ + 1.0) return true;
  }
  return false;
}

struct App::RunState {
  const RunOptions& options;
  WindowBackend* window;
  std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
  std::optional<InputScript> script{};
  std::optional<float> fixedFrame{};
  bool windowed = false;
  // Window clock reading that the next measured step is counted from.
  double last = 0;
  bool paused = false;
};

int App::Run(const RunOptions& options, WindowBackend* window) {
  int status = 0;
  if (!Start(options, window, status)) return status;
  while (Frame()) {
  }
  return Finish();
}

bool App::Start(const RunOptions& options, WindowBackend* window, int& status) {
  run_ = std::make_unique<RunState>(RunState{.options = options, .window = window});
  RunState& r = *run_;
  if (!options.inputScript.empty()) {
    ContentError error;
    r.script = InputScript::Load(options.inputScript, error);
    if (!r.script) {
      LogError("input script refused: " + error.Message());
      run_.reset();
      // Status 2 means the run never began, apart from the 1 that Finish gives a run that went
      // wrong.
      status = 2;
      return false;
    }
  }
  r.fixedFrame = options.FixedFrameTime();
  // Headless: no events and no pacing; an offscreen window, if any, only renders.
  r.windowed = !options.headless && window && window->poll;
  if (r.windowed) r.last = window->now();
  return true;
}

// Repeating the current state is ignored, so the pause hooks get one call per change. On return
// `last` moves to the present: hidden from 70 s to 100 s on the window clock, the next step counts
// from 100.
void App::SetPaused(bool paused) {
  if (!run_ || run_->paused == paused) return;
  run_->paused = paused;
  loop_->DispatchPause(paused);
  if (!paused && run_->windowed) run_->last = run_->window->now();
}

bool App::Frame() {
  RunState& r = *run_;
  if (ShouldStop(r.options)) return false;
  if (!r.windowed) {
    // The 1/60 fallback serves a run that is not headless but has no window to poll and no --fps.
    const float dt = r.fixedFrame.value_or(1.0f / 60.0f);
    // Events up to the real time this frame will read.
    if (r.script) r.script->FeedUntil(clock_->RealTime() + dt, *input_);
    TimedFrame(dt);
    return true;
  }
  WindowBackend& window = *r.window;
  // --fps N: the window keeps N frames per second itself; else the screen's target rate.
  const int pace = r.options.fps.value_or(0);
  AppEvents events;
  window.poll(*input_, events);
  if (events.pause) SetPaused(*events.pause);
  if (events.quit) return false;
  // Read once before the frame's work and kept as `last`, so the time spent running, presenting
  // and waiting falls into the next measured step.
  double now = window.now();
  if (r.paused) {
    r.last = now;  // paused time counts on no clock
    window.present();
    if (window.waitFrame) window.waitFrame(pace);
    return true;
  }
  const float dt = r.fixedFrame.value_or(static_cast<float>(now - r.last));
  if (r.script) r.script->FeedUntil(clock_->RealTime() + dt, *input_);
  TimedFrame(dt);
  r.last = now;
  window.present();
  if (window.waitFrame) window.waitFrame(pace);
  return true;
}

int App::Finish() {
  RunState& r = *run_;
  const RunOptions& options = r.options;
  WindowBackend* window = r.window;
  bool screenshotFailed = false;
  // Taken before the quit hooks, so the picture is the last frame as played. Asking for one
  // without a window that can take it counts as a failure, but the report is still written.
  if (!options.screenshotPath.empty()) {
    screenshotFailed =
        !window || !window->screenshot || !window->screenshot(options.screenshotPath);
    if (screenshotFailed)
      std::fprintf(stderr, "kestrune: the screenshot could not be written to %s\n",
                   options.screenshotPath.c_str());
  }
  // The session ends as a player's does: quit hooks run (progress is saved).
  loop_->DispatchQuit();
  world_->EndOfFrame();
  double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - r.wallStart).count();
  int status = screenshotFailed ? 1 : 0;
  // A run that could not do what it was asked says so in its status, not only in the log.
  if (!scenes_->FirstLoadError().empty()) {
    std::fprintf(stderr, "kestrune: a scene failed to load: %s\n",
                 scenes_->FirstLoadError().c_str());
    status = 1;
  }
  if (!WriteReport(options, wall)) {
    std::fprintf(stderr, "kestrune: the report could not be written to %s\n",
                 options.reportPath.c_str());
    status = 1;
  }
  run_.reset();
  return status;
}

void App::TimedFrame(float realSeconds) {
  // Cleared first, so only a load inside RunFrame marks the frame; the start scene's load marks
  // none.
  loadedThisFrame_ = false;
  auto start = std::chrono::steady_clock::now();
  loop_->RunFrame(realSeconds);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  frameTimes_.Add(clock_->FrameCount(), std::chrono::duration<double, std::milli>(elapsed).count(),
                  loadedThisFrame_);
}

bool App::WriteReport(const RunOptions& options, double wallSeconds) {
  nlohmann::json r;
  r["frames"] = clock_->FrameCount();
  r["gameTime"] = clock_->GameTime();
  r["realTime"] = clock_->RealTime();
  r["wallSeconds"] = wallSeconds;
  r["frameMs"] = report::ToJson(frameTimes_.Summary());
  // Left out when no draw figures were added, so readers of the report must treat "render" as
  // optional.
  if (drawFigures_.Count() > 0)
    r["render"] = {{"drawCalls", report::ToJson(drawFigures_.DrawCalls())},
                   {"triangles", report::ToJson(drawFigures_.Triangles())}};
  r["scene"] = {{"buildIndex", scenes_->ActiveBuildIndex()}, {"name", scenes_->ActiveSceneName()}};
  r["level"] = report::Level();
  r["progress"] = report::Progress();
  r["events"] = report::Events();
  // A log line may quote bytes that are not UTF-8 (a file's name, a saved value): they are
  // replaced so the report is always written.
  const std::string text = r.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // Set before the path check and the file write, so ReportLine() has the report even when no file
  // is asked for or the write fails.
  reportLine_ = r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (options.reportPath.empty()) return true;
  std::ofstream out(options.reportPath);
  out << text << "\n";
  // Closing flushes the buffer, so the stream state returned below also covers a failure that
  // shows only then, such as a full disk.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace engine
