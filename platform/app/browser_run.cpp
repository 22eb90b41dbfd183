#include "platform/app/browser_run.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

#include "platform/app/app.h"
#include "platform/content/scene_manager.h"
#include "platform/core/engine_context.h"
#include "platform/core/running_context.h"
#include "platform/run/report.h"
#include "platform/run/report_json.h"
#include "platform/save/persist.h"

namespace engine {
namespace {

struct BrowserRun {
  App* app = nullptr;
  const RunOptions* options = nullptr;
  std::function<void(int)> done;
  bool sceneLoaded = false;  // a scene was created and has not been drawn yet
  bool levelEnded = false;
  bool finished = false;
};

BrowserRun& Current() {
  static BrowserRun run;
  return run;
}

void Finish() {
  BrowserRun& r = Current();
  emscripten_cancel_main_loop();
  r.finished = true;
  const int status = r.app->Finish();
  PersistSaves();
  if (r.options->frames || r.options->untilEnd || r.options->seconds)
    std::printf("kestrune-report: %s\n", r.app->ReportLine().c_str());
  std::fflush(stdout);
  if (auto done = std::move(r.done)) done(status);
}

void OneFrame() {
  BrowserRun& r = Current();
  if (r.finished) return;
  // Each frame steps the app's one context.
  RunningContext running(r.app->Context());
  const bool drawing = r.sceneLoaded;
  if (!r.app->Frame()) {
    Finish();
    return;
  }
  if (drawing) {
    r.sceneLoaded = false;
    r.levelEnded = false;
    std::puts(r.app->Scenes().ActiveBuildIndex() > 0 ? "kestrune-ready" : "kestrune-start");
    std::printf("kestrune-progress: %s\n", report::Progress().dump().c_str());
    std::fflush(stdout);
  }
  if (!r.levelEnded && report::LevelEnded()) {
    r.levelEnded = true;
    std::printf("kestrune-end: %s\n", report::Level().dump().c_str());
    std::fflush(stdout);
  }
}

}  // namespace

void RunInBrowser(App& app, const RunOptions& options, WindowBackend& window,
                  std::function<void(int)> done) {
  BrowserRun& r = Current();
  r = BrowserRun{.app = &app, .options = &options, .done = std::move(done)};
  // A scene created during a frame is drawn at the end of the next one.
  auto& systems = app.Loop().Systems();
  auto previous = systems.sceneLoaded;
  systems.sceneLoaded = [previous] {
    if (previous) previous();
    Current().sceneLoaded = true;
  };
  // The start scene was created before the run began.
  r.sceneLoaded = true;
  int status = 0;
  if (!app.Start(options, &window, status)) {
    r.finished = true;
    if (auto call = std::move(r.done)) call(status);
    return;
  }
  // 0: the browser's own rate (requestAnimationFrame); the stack is kept for main's caller.
  emscripten_set_main_loop(OneFrame, 0, false);
}

}  // namespace engine

// Called by the page when it is hidden (or closed) and shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrune_set_paused(int paused) {
  engine::BrowserRun& r = engine::Current();
  if (!r.app || r.finished) return;
  engine::RunningContext running(r.app->Context());
  r.app->SetPaused(paused != 0);
  // Pausing saves; the copy in IndexedDB must be current before the page may go away.
  if (paused) engine::PersistSaves();
}
