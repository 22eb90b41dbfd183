#pragma once
// The browser's side of a run: the page calls one frame per animation frame (the browser
// paces them; nothing here sleeps), a hidden or closed page is the app's pause, and the end of
// a run writes its report to the console as one line ("kestrune-report: {...}"). A level's
// first drawn frame writes "kestrune-ready" (the start scene's, "kestrune-start") and then
// "kestrune-progress: {...}" (the saved progress); the end of a level, "kestrune-end: {...}".

#include <functional>

namespace engine {

class App;
struct RunOptions;
struct WindowBackend;

/// Starts `app` in the browser's frame loop and returns at once; `app`, `options` and `window`
/// must live until `done` is called with the exit status at the end of the run.
void RunInBrowser(App& app, const RunOptions& options, WindowBackend& window,
                  std::function<void(int status)> done);

}  // namespace engine
