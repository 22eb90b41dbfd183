// A scripted headless run of the App: pointer script in, report out. The same content and
// script give the same report (wall time aside), and the report holds what the run did.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/frame_times.h"
#include "platform/app/input_script.h"
#include "platform/content/content.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/run/report.h"
#include "platform/run/report_json.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Plays the fixture scenes: a heartbeat routine, a delayed call by name, slow motion while the
// pointer is held, a tween per press, and a scene load after the second release.
class ScriptedPlayer : public Component {
 public:
  int nextScene = -1;

  void Start() override {
    StartRoutine(*this, Heartbeat());
    Running().Get<TweenService>().Invoke(*this, "Announce", 0.25f);
  }
  void Update() override {
    const Input& input = Running().Get<Input>();
    glm::vec2 p = input.PointerPosition();
    if (input.GetButtonDown()) {
      LogInfo("down at " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
      Running().Get<Clock>().SetTimeScale(0.5f);
      Running().Get<TweenService>().Move(
          GetTransform(), GetTransform().Position() + glm::vec3(0, 1, 0), 0.2f, TimeKind::Game,
          {.onComplete = [] { LogInfo("tween done"); }});
    }
    // Held: slow motion written again every frame, as an ease that has arrived does.
    if (input.GetButton() && !input.GetButtonDown()) Running().Get<Clock>().SetTimeScale(0.5f);
    if (input.GetButtonUp()) {
      LogInfo("up at " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
      Running().Get<Clock>().SetTimeScale(1.0f);
      if (++releases == 2 && nextScene >= 0) Running().Get<SceneManager>().LoadScene(nextScene);
    }
  }
  void OnApplicationQuit() override { LogInfo(GetObject().name + " quits"); }
  void Announce() { LogInfo(GetObject().name + " announced"); }

 private:
  Routine Heartbeat() {
    for (int beat = 1;; ++beat) {
      co_await WaitSeconds{0.5f};
      LogInfo(GetObject().name + " beat " + std::to_string(beat));
    }
  }
  int releases = 0;
};

class HeadlessRun : public ::testing::Test {
 protected:
  HeadlessRun() {
    TypeBuilder<ScriptedPlayer>("ScriptedPlayer")
        .Field("nextScene", &ScriptedPlayer::nextScene)
        .Method("Announce", &ScriptedPlayer::Announce)
        .Register();
    content::SetRoot(kFixtures);
    SetLogToStderr(false);
  }
  ~HeadlessRun() override { SetLogToStderr(true); }

  /// One whole run as the command line makes it; returns the report.
  json Run(RunOptions options, int* status = nullptr) {
    options.headless = true;
    options.reportPath = (dir_ / "report.json").string();
    int result = -1;
    {
      App app;
      std::string message;
      EXPECT_TRUE(app.LoadStartScene(message)) << message;
      result = app.Run(options, nullptr);
    }
    if (status) *status = result;
    std::ifstream in(options.reportPath);
    if (!in) return nullptr;
    return json::parse(in);
  }
  static std::vector<std::string> LogTexts(const json& report) {
    std::vector<std::string> out;
    for (const json& e : report["events"])
      if (e["kind"] == "log") out.push_back(e["text"]);
    return out;
  }

  static constexpr const char* kFixtures = KESTRUNE_SOURCE_DIR "/tests/platform/app/fixtures";
  // Its own folder: parallel test processes share one pid in wasm.
  const kestrune::testing::TempFolder folder_{"kestrune-run"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(HeadlessRun, TheSameScriptGivesTheSameReportTwice) {
  RunOptions options;
  options.frames = 120;
  options.inputScript = std::string(kFixtures) + "/taps.json";
  json first = Run(options);
  json second = Run(options);
  ASSERT_TRUE(first.is_object());
  EXPECT_GE(first["wallSeconds"].get<double>(), 0.0);
  for (const char* measured : {"wallSeconds", "frameMs"}) {
    first.erase(measured);
    second.erase(measured);
  }
  EXPECT_EQ(first, second) << first.dump(1);
}

TEST_F(HeadlessRun, TheReportHoldsTheClocksTheSceneAndWhatHappened) {
  RunOptions options;
  options.frames = 120;
  options.inputScript = std::string(kFixtures) + "/taps.json";
  json r = Run(options);
  ASSERT_TRUE(r.is_object());
  for (const char* key : {"frames", "gameTime", "realTime", "wallSeconds", "frameMs", "scene",
                          "level", "progress", "events"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_FALSE(r.contains("render")) << "no renderer drew a frame";
  const json& ms = r["frameMs"];
  ASSERT_TRUE(ms.is_object()) << r.dump(1);
  EXPECT_LE(0.0, ms["median"].get<double>());
  EXPECT_LE(ms["median"].get<double>(), ms["p95"].get<double>());
  EXPECT_LE(ms["p95"].get<double>(), ms["worst"].get<double>());
  EXPECT_GE(ms["worstFrame"].get<int>(), 1);
  EXPECT_LE(ms["worstFrame"].get<int>(), 120);
  EXPECT_EQ(r["frames"], 120);
  EXPECT_NEAR(r["realTime"].get<double>(), 2.0, 1e-5);
  // Slow motion from 0.5 s to 0.8 s and from 1.0 s to 1.25 s of real time.
  EXPECT_NEAR(r["gameTime"].get<double>(), 2.0 - 0.5 * (0.3 + 0.25), 1e-4);
  EXPECT_EQ(r["scene"], (json{{"buildIndex", 1}, {"name", "Second"}}));
  EXPECT_TRUE(r["level"].is_null());
  EXPECT_TRUE(r["progress"].is_null());

  std::vector<std::string> logs = LogTexts(r);
  auto has = [&](const std::string& text) {
    return std::find(logs.begin(), logs.end(), text) != logs.end();
  };
  for (const char* line :
       {"Player announced", "Player beat 1", "down at 270 585", "tween done", "up at 270 800",
        "down at 100 100", "up at 100 100", "Arena announced", "Arena quits"})
    EXPECT_TRUE(has(line)) << line;
  EXPECT_FALSE(has("Player quits")) << "the first scene was unloaded";

  // Stamps: the first press lands on the frame whose real clock reaches 0.5 s.
  int timeScaleWrites = 0, sceneLoads = 0;
  for (const json& e : r["events"]) {
    if (e["kind"] == "log" && e["text"] == "down at 270 585") {
      EXPECT_EQ(e["frame"], 30);
      EXPECT_NEAR(e["realTime"].get<double>(), 0.5, 1e-5);
    }
    if (e["kind"] == "timeScale") ++timeScaleWrites;
    if (e["kind"] == "sceneLoad" && e["buildIndex"] != 0) {  // index 0 is the start
      ++sceneLoads;
      EXPECT_EQ(e["buildIndex"], 1);
      EXPECT_EQ(e["name"], "Second");
      EXPECT_EQ(e["frame"], 75) << "the load ends the frame of the second release";
    }
  }
  EXPECT_EQ(timeScaleWrites, 4) << "one event per change, however often the value is written";
  EXPECT_EQ(sceneLoads, 1);
}

TEST_F(HeadlessRun, SecondsCountTheRealClockAndABadScriptStopsTheRun) {
  RunOptions options;
  options.seconds = 0.5;
  json r = Run(options);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["frames"], 30);

  // Shorter than one frame ran none at all.
  options.seconds = 1e-12;
  r = Run(options);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["frames"], 1);

  // A FIFO as the script blocked the run for good.
  ASSERT_EQ(mkfifo((dir_ / "fifo.json").c_str(), 0600), 0);
  for (const char* script : {"missing.json", "fifo.json"}) {
    SCOPED_TRACE(script);
    int status = 0;
    options.inputScript = (dir_ / script).string();
    fs::remove(dir_ / "report.json");
    EXPECT_TRUE(Run(options, &status).is_null()) << "no report from a run that could not start";
    EXPECT_EQ(status, 2);
  }
}

// A log line quoting bytes that are not UTF-8 aborted the report writer: an empty report.
TEST_F(HeadlessRun, ALogLineThatIsNotUtf8StillGivesTheWholeReport) {
  RunOptions options;
  options.headless = true;
  options.frames = 2;
  options.reportPath = (dir_ / "report.json").string();
  App app;
  std::string message;
  ASSERT_TRUE(app.LoadStartScene(message)) << message;
  LogWarn("sound refused: audio/\xff\xfe.wav");
  EXPECT_EQ(app.Run(options, nullptr), 0);
  std::ifstream in(options.reportPath);
  const json r = json::parse(in);
  EXPECT_EQ(r["frames"], 2);
  bool found = false;
  for (const std::string& text : LogTexts(r))
    found = found || text.find("audio/\xef\xbf\xbd\xef\xbf\xbd.wav") != std::string::npos;
  EXPECT_TRUE(found) << "the bad bytes are replaced with U+FFFD";
}

// A run that could not do what it was asked exited 0: a level that failed to load (a bad
// --level, a broken scene) and a report that could not be written.
TEST_F(HeadlessRun, ARefusedSceneLoadOrAnUnwritableReportFailsTheRun) {
  const struct {
    const char* name;
    int load;  // a build index requested on the first frame; -1 for none
    bool reportWritable;
  } cases[] = {{"sound", -1, true},
               {"no such level", 999, true},
               {"a negative index", -1000, true},
               {"no report", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.headless = true;
    options.frames = 3;
    options.reportPath =
        ((c.reportWritable ? dir_ : dir_ / "no" / "such" / "folder") / "r.json").string();
    App app;
    std::string message;
    ASSERT_TRUE(app.LoadStartScene(message)) << message;
    if (c.load != -1) app.Scenes().LoadScene(c.load);
    const bool sound = c.load == -1 && c.reportWritable;
    EXPECT_EQ(app.Run(options, nullptr), sound ? 0 : 1);
    if (c.load != -1) {
      EXPECT_NE(app.Scenes().FirstLoadError().find(std::to_string(c.load)), std::string::npos);
    }
  }
}

TEST_F(HeadlessRun, FpsSetsTheFixedFrameTime) {
  const struct {
    std::optional<int> fps;
    int framesInTwoSeconds;
    int pressFrame;  // the taps script presses at 0.5 s of the real clock
  } cases[] = {{std::nullopt, 120, 30}, {15, 30, 8}, {30, 60, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps.value_or(0));
    RunOptions options;
    options.seconds = 2.0;
    options.fps = c.fps;
    options.inputScript = std::string(kFixtures) + "/taps.json";
    json r = Run(options);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["frames"], c.framesInTwoSeconds);
    EXPECT_NEAR(r["realTime"].get<double>(), 2.0, 1e-5);
    for (const json& e : r["events"]) {
      if (e["kind"] == "log" && e["text"] == "down at 270 585") {
        EXPECT_EQ(e["frame"], c.pressFrame);
      }
    }
  }
}

// A window stands in for SDL here: it counts what the loop asks of it, on a clock of its own.
struct CountingWindow {
  int presents = 0;
  std::vector<int> waits;  // the rate of each frame wait
  std::vector<std::string> screenshots;
  double now = 100.0;
  WindowBackend Backend(bool canScreenshot) {
    WindowBackend b;
    b.poll = [](Input&, AppEvents&) {};
    b.present = [this] { ++presents; };
    b.waitFrame = [this](int fps) {
      waits.push_back(fps);
      now += 0.005;  // a fast machine: 200 frames a second unless something waits
    };
    b.now = [this] { return now; };
    if (canScreenshot)
      b.screenshot = [this](const std::string& path) {
        screenshots.push_back(path);
        return true;
      };
    return b;
  }
};

TEST_F(HeadlessRun, AWindowWaitsOutEveryFrameAndFpsFixesItsFrameTime) {
  const struct {
    std::optional<int> fps;
    int waitRate;     // 0: the screen's target frame rate
    double realTime;  // after 6 frames
  } cases[] = {{std::nullopt, 0, 5 * 0.005}, {30, 30, 6.0 / 30.0}};  // the first frame is 0 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps.value_or(0));
    CountingWindow window;
    WindowBackend backend = window.Backend(true);
    RunOptions options;
    options.frames = 6;
    options.fps = c.fps;
    App app;
    std::string message;
    ASSERT_TRUE(app.LoadStartScene(message)) << message;
    EXPECT_EQ(app.Run(options, &backend), 0);
    EXPECT_EQ(window.presents, 6);
    EXPECT_EQ(window.waits, std::vector<int>(6, c.waitRate)) << "the limiter runs every frame";
    EXPECT_NEAR(app.GetClock().RealTime(), c.realTime, 1e-6);
  }
}

TEST_F(HeadlessRun, AHeadlessScreenshotIsWrittenOrTheRunFails) {
  for (bool canScreenshot : {true, false}) {
    SCOPED_TRACE(canScreenshot);
    CountingWindow window;
    WindowBackend offscreen = window.Backend(canScreenshot);
    RunOptions options;
    options.headless = true;
    options.frames = 3;
    options.screenshotPath = (dir_ / "last.png").string();
    App app;
    std::string message;
    ASSERT_TRUE(app.LoadStartScene(message)) << message;
    EXPECT_EQ(app.Run(options, &offscreen), canScreenshot ? 0 : 1);
    EXPECT_EQ(window.presents, 0) << "headless frames are not shown";
    EXPECT_TRUE(window.waits.empty()) << "nor paced";
    EXPECT_EQ(window.screenshots.size(), canScreenshot ? 1u : 0u);
    EXPECT_EQ(app.GetClock().FrameCount(), 3);
  }
  RunOptions options;
  options.frames = 1;
  options.screenshotPath = (dir_ / "none.png").string();
  int status = 0;
  Run(options, &status);
  EXPECT_EQ(status, 1) << "headless with nothing to draw with";
}

TEST(InputScripts, BrokenScriptsNameThePlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* place;
    const char* expected;
  };
  const Case cases[] = {
      {"not JSON", "{ \"events\": [", "line 1, column 14", "valid JSON"},
      // These aborted the game before: a number past a double, and values past a float.
      {"a time past a double", R"({ "events": [ { "t": 1e999, "down": [1, 2] } ] })",
       "line 1, column 22", "a number within the range of a double, not 1e999"},
      {"a position past a float", R"({ "events": [ { "t": 0, "down": [1e39, 2] } ] })",
       "events[0].down", "a screen position"},
      {"no events", R"({ "taps": [] })", "", "{\"events\": [...]}"},
      {"no time", R"({ "events": [ { "down": [1, 2] } ] })", "events[0].t",
       "a time in seconds, 0 or more"},
      {"negative time", R"({ "events": [ { "t": -1, "down": [1, 2] } ] })", "events[0].t",
       "a time in seconds"},
      {"short position", R"({ "events": [ { "t": 0, "down": [1] } ] })", "events[0].down",
       "a screen position"},
      {"two kinds", R"({ "events": [ { "t": 0, "down": [1, 2], "up": [1, 2] } ] })", "events[0]",
       "exactly one of down, move or up"},
      {"no kind", R"({ "events": [ { "t": 0 } ] })", "events[0]",
       "exactly one of down, move or up"},
  };
  for (const Case& c : cases) {
    ContentError error;
    EXPECT_FALSE(InputScript::Parse(c.text, "script.json", error)) << c.name;
    EXPECT_EQ(error.file, "script.json") << c.name;
    EXPECT_EQ(error.place, c.place) << c.name;
    EXPECT_NE(error.expected.find(c.expected), std::string::npos)
        << c.name << ": " << error.Message();
  }
}

TEST(InputScripts, EventsAreFedInTimeOrderUpToTheFrameTheyFallIn) {
  ContentError error;
  auto script = InputScript::Parse(
      R"({ "events": [ { "t": 0.2, "up": [5, 6] }, { "t": 0.1, "down": [1, 2] }, { "t": 0.1, "move": [3, 4] } ] })",
      "s", error);
  ASSERT_TRUE(script) << error.Message();
  Input input;
  script->FeedUntil(0.05, input);
  input.BeginFrame();
  EXPECT_FALSE(input.GetButton());
  script->FeedUntil(0.1, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonDown());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(3, 4));  // a later event of the same time wins
  script->FeedUntil(0.15, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButton());
  EXPECT_FALSE(input.GetButtonDown());
  script->FeedUntil(0.2, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonUp());
  EXPECT_FALSE(input.GetButton());
  EXPECT_TRUE(script->Finished());
}

TEST(FrameTimes, TheSummaryNamesTheMedianTheP95AndTheWorstFrame) {
  struct Case {
    std::vector<double> ms;  // frames 1, 2, ...
    double median, p95, worst;
    int worstFrame;
  };
  const Case cases[] = {
      {{0.3}, 0.3, 0.3, 0.3, 1},
      {{0.2, 0.1, 9.0, 0.4}, 0.2, 9.0, 9.0, 3},
  };
  for (const Case& c : cases) {
    FrameTimes times;
    for (size_t i = 0; i < c.ms.size(); ++i) times.Add(static_cast<int64_t>(i + 1), c.ms[i]);
    json s = report::ToJson(times.Summary());
    EXPECT_DOUBLE_EQ(s["median"].get<double>(), c.median);
    EXPECT_DOUBLE_EQ(s["p95"].get<double>(), c.p95);
    EXPECT_DOUBLE_EQ(s["worst"].get<double>(), c.worst);
    EXPECT_EQ(s["worstFrame"], c.worstFrame);
  }
  // One hitch in twenty frames stays out of the p95 but is the worst; a frame that loads a
  // scene is no hitch of play and only counts as the worst load.
  FrameTimes hitch;
  hitch.Add(1, 80.0, /*loadedScene=*/true);
  for (int i = 2; i <= 21; ++i) hitch.Add(i, i == 7 ? 30.0 : 0.25);
  json s = report::ToJson(hitch.Summary());
  EXPECT_DOUBLE_EQ(s["p95"].get<double>(), 0.25);
  EXPECT_DOUBLE_EQ(s["worst"].get<double>(), 30.0);
  EXPECT_EQ(s["worstFrame"], 7);
  EXPECT_DOUBLE_EQ(s["worstLoad"].get<double>(), 80.0);
  EXPECT_FALSE(FrameTimes{}.Summary().has_value());
}

}  // namespace
}  // namespace engine
