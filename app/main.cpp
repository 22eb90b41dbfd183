// kestrune: the game's command line. See README.md for the flags.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "game/flow/campaign_build.h"
#include "game/flow/scene_loader.h"
#include "game/game_types.h"
#include "game/rules/game_rules.h"
#include "game/runner/autoplayer.h"
#include "game/runner/run_report.h"
#include "platform/app/app.h"
#include "platform/app/engine_systems.h"
#include "platform/app/joint_check.h"
#include "platform/audio/audio_system.h"
#include "platform/content/component_reference.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/running_context.h"
#include "platform/core/world.h"
#include "platform/device/desktop_haptics.h"
#include "platform/device/desktop_notifications.h"
#include "platform/device/haptics.h"
#include "platform/device/notifications.h"
#include "platform/device/services.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/run/launch_options.h"
#include "platform/save/save_store.h"

#ifdef __EMSCRIPTEN__
#include "platform/app/browser_run.h"
#endif
#ifdef KESTRUNE_BROWSER
#include "tools/synth/write_sounds.h"
#endif

namespace {

using namespace engine;

int Usage(const std::string& problem) {
  std::fprintf(stderr, "kestrune: %s\n", problem.c_str());
  std::fprintf(
      stderr,
      "usage: kestrune [--level N] [--headless] [--frames N | --seconds S] [--input FILE]\n"
      "                [--autoplay] [--until-end] [--log-level LEVEL] [--report FILE]\n"
      "                [--save PATH] [--screenshot FILE] [--size WxH] [--content DIR]\n"
      "                [--fps N] [--render-scale S] [--seed N]\n"
      "                [--audio-out FILE.wav] [--mute music|effects|all]\n"
      "       kestrune check [--components] [--content DIR]\n"
      "       kestrune notifications [--save PATH]\n");
  return 2;
}

// The checkout's content/ beside the build tree, or the installed one, or ./content.
std::string DefaultContentDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0);
  std::vector<std::filesystem::path> candidates;
  for (auto p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    candidates.push_back(p / "content");
    candidates.push_back(p / "share/kestrune/content");
  }
  candidates.push_back("content");
  for (auto& c : candidates)
    if (std::filesystem::exists(c / "build.json")) return c.string();
  return "content";
}

// Nanoseconds of the wall clock: a different draw for every launch of the game.
std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void RegisterAllTypes() {
  RegisterModuleTypes();
  game::RegisterGameTypes();
}

int Check(bool components) {
  if (components) {
    std::cout << content::ComponentReference();
    return 0;
  }
  World world(Running());
  SceneManager scenes(world);
  ContentError error;
  if (!content::LoadProjectSettings(error) || !scenes.LoadBuildList(error) ||
      !game::CheckRuleTags(error)) {
    std::fprintf(stderr, "kestrune check: %s\n", error.Message().c_str());
    return 1;
  }
  if (std::optional<std::string> problem = game::CampaignOrderProblem(scenes.BuildList())) {
    std::fprintf(stderr, "kestrune check: build.json: expected %s\n", problem->c_str());
    return 1;
  }
  // Fonts and images too, read by the loaders the game uses, what joints hold, and where the
  // level loader is.
  bool loader = false;
  content::SetObjectCheck([&loader](Object& object, ContentError& refusal) {
    loader = loader || game::HoldsLevelLoader(object);
    return CheckObjectContent(object, refusal);
  });
  int failures = 0;
  for (std::size_t i = 0; i < scenes.BuildList().size(); ++i) {
    const std::string& scene = scenes.BuildList()[i];
    ContentError e;
    loader = false;
    if (!content::CheckScene(scene, world, e)) {
      std::fprintf(stderr, "kestrune check: %s\n", e.Message().c_str());
      ++failures;
    } else if (loader != (i == 0)) {
      std::fprintf(stderr, "kestrune check: %s: expected %s\n", scene.c_str(),
                   i == 0 ? "the level loader (a SceneLoader) in the start scene"
                          : "no level loader (SceneLoader) in a level");
      ++failures;
    }
  }
  content::ClearCaches();
  world.Clear();
  if (failures) return 1;
  std::printf(
      "kestrune check: %zu scenes, their templates, fonts, images and joints and the game rules "
      "are valid\n",
      scenes.BuildList().size());
  return 0;
}

int ListNotifications(const std::string& savePath) {
  auto opened = SaveStore::Open(SavePathOrDefault(savePath));
  DesktopNotifications notifications(opened.store);
  for (const Notification& n : notifications.Pending())
    std::printf("%s\n", FormatNotificationLine(n).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The game's engine context: the launch options, the sound and, once made, the app's services.
  // On the heap: in a browser the run outlives main.
  auto context = std::make_unique<EngineContext>();
  auto running = std::make_unique<RunningContext>(*context);
  context->Emplace<audio::AudioSystem>();
  std::vector<std::string> args(argv + 1, argv + argc);
  kestrune::CommandLine cl;
  if (auto refused = kestrune::ParseCommandLine(args, cl, Launch())) return Usage(*refused);
  const std::string command = cl.command;
  RunOptions& run = cl.run;
  const std::string contentDir = cl.contentDir.empty() ? DefaultContentDir(argv[0]) : cl.contentDir;
  const bool components = cl.components;
  const LogLevel level = cl.logLevel;
  const std::string audioOut = cl.audioOut;
  if (cl.mute) audio::Audio().SetMuteOverride(*cl.mute);
  SetLogLevel(level);
  SharedRandom().SetSeed(kestrune::LaunchSeed(cl, ClockSeed()));
  content::SetRoot(contentDir);
  RegisterAllTypes();
#ifdef KESTRUNE_BROWSER
  // The page's download leaves the sounds out (they are most of the content's size): the
  // synthesiser makes the same files here from their recipes.
  {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    int count = 0;
    if (!synth::WriteSounds(std::filesystem::path(contentDir) / "audio", why, count))
      std::fprintf(stderr, "kestrune: the sounds could not be made: %s\n", why.c_str());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    LogInfo("sounds: " + std::to_string(count) + " made in " + std::to_string(int(ms)) + " ms");
  }
#endif

  if (command == "check") return Check(components);
  // Only a store this game wrote is opened (and moved aside when damaged); anything else the
  // path names is refused untouched.
  const std::filesystem::path savePath = SavePathOrDefault(Launch().savePath);
  if (std::optional<std::string> refused = RefuseSavePath(savePath)) {
    std::fprintf(stderr, "kestrune: --save %s: %s\n", savePath.c_str(), refused->c_str());
    return 2;
  }
  if (command == "notifications") return ListNotifications(Launch().savePath);

  Launch().headless = run.headless;
  screen::Reset(run.width, run.height);
  if (run.renderScale) screen::HoldRenderScale(*run.renderScale);
  std::unique_ptr<Window> window;
  if (!run.headless) {
    window = Window::Open({.title = "Kestrune", .width = run.width, .height = run.height});
    if (!window) {
      std::fprintf(
          stderr,
          "kestrune: no window could be opened (no display?); --headless runs without one\n");
      return 1;
    }
  } else if (!run.screenshotPath.empty()) {
    // Headless frames are drawn only for the picture, in a hidden window's GL context.
    window = Window::Open(
        {.title = "Kestrune", .width = run.width, .height = run.height, .offscreen = true});
    if (!window) {
      std::fprintf(stderr,
                   "kestrune: --screenshot with --headless renders offscreen, which needs a "
                   "display (none could be opened; try xvfb-run)\n");
      return 1;
    }
  }
  // Reminders are kept beside the progress, in the same open store (SaveManager shares it); a
  // store that cannot be opened still gives one in memory.
  std::shared_ptr<SaveStore> reminders = SharedSaveStore(SavePathOrDefault(Launch().savePath));
  device::SetNotifications(*context, std::make_unique<DesktopNotifications>(*reminders));
  if (!run.headless) device::SetHaptics(*context, std::make_unique<DesktopHaptics>());

  // The mix goes to the file in step with the frames, else to the device with a window.
  if (!audioOut.empty()) {
    std::string why;
    if (!audio::Audio().OpenFile(audioOut, why)) return Usage("--audio-out: " + why);
  } else if (!run.headless) {
    audio::Audio().OpenDevice();
  }

  auto app = std::make_unique<App>(*context);
  // A scene whose fonts or images the game cannot read, or whose joints cannot hold, is refused,
  // as `check` refuses it.
  content::SetObjectCheck(CheckObjectContent);
  ContentError settingsError;
  if (!content::LoadProjectSettings(settingsError) || !game::CheckRuleTags(settingsError)) {
    std::fprintf(stderr, "kestrune: content refused: %s\n", settingsError.Message().c_str());
    return 1;
  }
  // Physics and the renderer exist before the start scene wakes up.
  auto systems = std::make_unique<EngineSystems>(*app, window.get());
  systems->SetDrawOnlyForScreenshots(run.headless);
  game::InstallReportProviders();
  std::string message;
  if (!app->LoadStartScene(message)) {
    std::fprintf(stderr, "kestrune: content refused: %s\n", message.c_str());
    return 1;
  }
  if (std::optional<std::string> problem = game::CampaignOrderProblem(app->Scenes().BuildList())) {
    std::fprintf(stderr, "kestrune: content refused: build.json: expected %s\n", problem->c_str());
    return 1;
  }
  if (!game::SceneLoader::Instance()) {
    std::fprintf(stderr,
                 "kestrune: content refused: expected the level loader (a SceneLoader) in the "
                 "start scene\n");
    return 1;
  }
  // Index 0 is the start scene itself: its loader would load it again every frame.
  if (const auto& asked = Launch().levelOverride;
      asked && (*asked < 1 || *asked >= app->Scenes().SceneCount())) {
    return Usage("--level needs a level of this build, 1 to " +
                 std::to_string(app->Scenes().SceneCount() - 1) + ", not " +
                 std::to_string(*asked));
  }
  if (Launch().autoplay) game::Autoplayer::Install();
  // The reminders' store closes before the context: its notifications go first.
  auto shutDown = [audioOut, owner = context.get()](int status) {
    if (!audio::Audio().CloseOutput()) {
      std::fprintf(stderr, "kestrune: the audio file could not be written: %s\n", audioOut.c_str());
      status = 1;
    }
    device::SetHaptics(*owner, nullptr);
    device::SetNotifications(*owner, nullptr);
    return status;
  };
#ifdef __EMSCRIPTEN__
  if (window) {
    // The browser calls each frame after main has returned: what the run needs lives on the
    // heap until the run ends (destroyed in the reverse order of these members).
    struct Live {
      std::unique_ptr<EngineContext> context;
      std::unique_ptr<RunningContext> running;
      RunOptions run;
      std::unique_ptr<Window> window;
      std::shared_ptr<SaveStore> reminders;
      std::unique_ptr<App> app;
      std::unique_ptr<EngineSystems> systems;
    };
    auto* live = new Live{std::move(context), std::move(running), run, std::move(window), reminders,
                          std::move(app),     std::move(systems)};
    RunInBrowser(*live->app, live->run, live->systems->Backend(), [live, shutDown](int status) {
      shutDown(status);
      delete live;
    });
    return 0;
  }
#endif
  return shutDown(app->Run(run, window ? &systems->Backend() : nullptr));
}
