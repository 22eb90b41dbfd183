/*
 * Runs the whole game inside a test process and steps it frame by frame. The constructor sets up
 * global state, the app and its services, then loads the start scene; a test then waits for its
 * level before it sends input. Pointer calls hand the input over and run one frame, so every
 * gesture takes game time. Waits are frame loops with a limit, and results are read either from
 * the game's live singletons or from the events of the run report.
 */
#include "game_run.h"

#include <algorithm>
#include <fstream>

#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/game_types.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/rules/game_rules.h"
#include "game/runner/autoplayer.h"
#include "game/runner/run_report.h"
#include "game/slicing/slice_controller.h"
#include "platform/app/engine_systems.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/world.h"
#include "platform/device/haptics.h"
#include "platform/device/null_haptics.h"
#include "platform/device/services.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/screen.h"
#include "platform/run/launch_options.h"
#include "platform/run/report_json.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace scenario {

namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 1170;

// This state belongs to the process and not to the app, so it is set again for every GameRun,
// before the app is built. A later run in the same process therefore starts with its own log level
// and a fresh screen size.
void PrepareProcess(const RunConfig& config) {
  engine::SetLogLevel(config.logLevel);
  engine::SetLogToStderr(false);
  engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  engine::screen::Reset(kWidth, kHeight);
}

/// What main() puts in the engine context before the start scene: the sound service (no
/// output) and the launch options.
void PrepareContext(const RunConfig& config, engine::EngineContext& context) {
  context.Emplace<engine::audio::AudioSystem>();
  engine::LaunchOptions& launch = context.State<engine::LaunchOptions>();
  launch.savePath = config.save.string();
  launch.levelOverride = config.level;
  launch.autoplay = config.autoplay;
  launch.headless = true;
}
}  // namespace

// A constructor cannot end the test, so a failed step is recorded with ADD_FAILURE and the rest is
// skipped. Callers check Started() before they rely on the scene.
GameRun::GameRun(const RunConfig& config) : frameTime_(config.frameTime) {
  PrepareProcess(config);
  app_ = std::make_unique<engine::App>();
  PrepareContext(config, app_->Context());
  auto haptics = std::make_unique<engine::NullHaptics>();
  // The raw pointer has to be taken here: the move below empties the unique_ptr and hands
  // ownership on, so haptics_ only observes.
  haptics_ = haptics.get();
  engine::device::SetHaptics(app_->Context(), std::move(haptics));
  engine::ContentError error;
  if (!engine::content::LoadProjectSettings(error)) {
    ADD_FAILURE() << "project settings: " << error.Message();
    return;
  }
  systems_ = std::make_unique<engine::EngineSystems>(*app_, nullptr);
  game::InstallReportProviders();
  std::string message;
  started_ = app_->LoadStartScene(message);
  if (!started_) {
    ADD_FAILURE() << "start scene: " << message;
    return;
  }
  if (config.autoplay) game::Autoplayer::Install();
}

GameRun::~GameRun() {
  // As main() unwinds: the engine systems go before the app that they are plugged into.
  systems_.reset();
  app_.reset();
}

// Passes the configured frame time, not a measured one.
void GameRun::Frame() { app_->Loop().RunFrame(frameTime_); }

void GameRun::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// The condition is asked after each frame, so at least one frame runs even if it already holds.
// Running out of frames returns false.
bool GameRun::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Frame();
    if (done()) return true;
  }
  return false;
}

// The event is queued before the frame runs, so this same frame can react to it. Move and Up work
// alike.
void GameRun::Down(glm::vec2 p) {
  pointer_ = p;
  app_->GetInput().PointerDown(p);
  Frame();
}

void GameRun::Move(glm::vec2 p) {
  pointer_ = p;
  app_->GetInput().PointerMove(p);
  Frame();
}

void GameRun::Up(glm::vec2 p) {
  pointer_ = p;
  app_->GetInput().PointerUp(p);
  Frame();
}

// The build index alone is not enough, since tests use the settings and the player right away. The
// two extra frames also run after a timeout, and the result tells only whether the level came up.
bool GameRun::WaitForLevel(int index, int maxFrames) {
  bool up =
      RunUntil([&] { return ActiveBuildIndex() == index && Settings() && Player(); }, maxFrames);
  Frames(2);  // the level's first frames: Start of every component, the first physics steps
  return up;
}

game::PlayerInput* GameRun::Player() { return game::PlayerInput::Instance(); }
game::GameSettings* GameRun::Settings() { return game::GameSettings::Instance(); }
game::ResultMaster* GameRun::Result() { return game::ResultMaster::Instance(); }
game::RankMaster* GameRun::Rank() { return game::RankMaster::Instance(); }
game::Shop* GameRun::Shop() { return game::Shop::Instance(); }
game::SaveManager* GameRun::Save() { return game::SaveManager::Instance(); }
engine::ui::Joystick* GameRun::Stick() { return engine::ui::Joystick::Current(); }

engine::Object* GameRun::Hero() {
  game::PlayerInput* player = Player();
  return player ? &player->GetObject() : nullptr;
}

engine::Rigidbody* GameRun::HeroBody() {
  engine::Object* hero = Hero();
  return hero ? hero->GetComponent<engine::Rigidbody>() : nullptr;
}

int GameRun::ActiveBuildIndex() { return app_->Scenes().ActiveBuildIndex(); }

std::vector<engine::Object*> GameRun::Tagged(const std::string& tag) {
  return app_->GetWorld().FindObjectsWithTag(tag);
}

// With the 540 by 1170 screen this is (270, 468).
glm::vec2 GameRun::StarterPoint() { return {kWidth * 0.5f, kHeight * 0.4f}; }

// Works in the z/y plane and ignores x. For a target 3 ahead and 4 up the length is 5; with an
// overshoot of 1 and a line length of 10 the reach is 0.6, which gives (0.36, 0.48). The reach is
// capped at full deflection, and a target on the hero gives zero instead of a division by zero.
glm::vec2 GameRun::DeflectionToward(glm::vec3 target, float overshoot) {
  game::PlayerInput* player = Player();
  if (!player) return glm::vec2(0.0f);
  const glm::vec3 hero = player->GetTransform().Position();
  glm::vec2 offset(target.z - hero.z, target.y - hero.y);  // (h, v) in world units
  const float length = glm::length(offset);
  if (length < 1e-4f) return glm::vec2(0.0f);
  const float reach = std::min(1.0f, (length + overshoot) / player->lineLength);
  return offset / length * reach;
}

glm::vec3 GameRun::CutPlaneOffset() {
  engine::Object* hero = Hero();
  game::SliceController* slicer = hero ? hero->GetComponent<game::SliceController>() : nullptr;
  if (!slicer || !slicer->cutPlane) return glm::vec3(0.0f);
  return slicer->cutPlane->GetTransform().Position() - hero->GetTransform().Position();
}

// Leaves the finger down, so the caller must release it. The assertion on the stick returns from
// this helper only, not from the test that called it.
void GameRun::PressAndAim(glm::vec2 press, glm::vec2 deflection, int maxFrames) {
  Down(press);
  engine::ui::Joystick* stick = Stick();
  ASSERT_NE(stick, nullptr);
  // The reach of the stick is half its background; feedback takes care of the rest.
  float reach = 100.0f;
  // The lower bound of 1 keeps the finger moving even if the background has no width yet.
  if (engine::ui::RectTransform* back = stick->background.Get())
    reach = std::max(1.0f, back->GetWorldRect().Width() * 0.5f);
  glm::vec2 finger = press + deflection * reach;
  Move(finger);
  int settled = 0;
  for (int i = 0; i < maxFrames && settled < 2; ++i) {
    // Corrects the finger by what the stick really reads: with a reach of 100, a reading 0.1 short
    // moves it 10 further. Two good readings in a row, a frame apart, end the loop; a bad one
    // restarts the count. If maxFrames runs out, it returns without a failure.
    glm::vec2 error = deflection - stick->InputVector();
    if (glm::length(error) < 1e-3f) {
      ++settled;
      Frame();
    } else {
      settled = 0;
      finger += error * reach;
      Move(finger);
    }
  }
}

// Waits first for canCut to rise, because the dash need not have begun when the finger lifts;
// checking only for false would return too early. Each of the two waits has the full maxFrames.
bool GameRun::WaitForDashEnd(int maxFrames) {
  game::PlayerInput* player = Player();
  if (!player) return false;
  if (!RunUntil([&] { return player->canCut; }, maxFrames)) return false;
  return RunUntil([&] { return !player->canCut; }, maxFrames);
}

// Checking canCut alone would also pass between the release and the start of its dash, so
// inputReleased must be clear too.
bool GameRun::WaitUntilReady(int maxFrames) {
  game::PlayerInput* player = Player();
  if (!player) return false;
  return RunUntil([&] { return player->canDraw && !player->inputReleased && !player->canCut; },
                  maxFrames);
}

void GameRun::Click(engine::ui::Button& button) {
  engine::ui::RectTransform* rect = button.GetObject().GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr);
  const glm::vec2 centre = rect->GetWorldRect().Center();
  Down(centre);
  Up(centre);
}

// Frame -1 lets events of frame 0 through, as the comparison is strict.
std::vector<json> GameRun::Events(const std::string& kind) const { return EventsSince(kind, -1); }

// Events of afterFrame itself are left out: a test that passes the release frame does not get what
// that release wrote.
std::vector<json> GameRun::EventsSince(const std::string& kind, int64_t afterFrame) const {
  std::vector<json> out;
  for (const json& e : engine::report::Events())
    if (e.value("kind", "") == kind && e.value("frame", int64_t{0}) > afterFrame) out.push_back(e);
  return out;
}

bool GameRun::Logged(const std::string& text) const {
  for (const json& e : Events("log"))
    if (e.value("text", "").find(text) != std::string::npos) return true;
  return false;
}

int64_t GameRun::FrameCount() { return app_->GetClock().FrameCount(); }

// Asks the game's own rules, so the expected reward follows a change to them.
int OrdinaryReward(int enemiesCount, int rank) {
  return game::Rules().WinReward(enemiesCount, rank, false, 0, false);
}

json AutoplayReport(int level, const fs::path& save, const fs::path& report, double seconds) {
  RunConfig config;
  config.save = save;
  config.level = level;
  config.autoplay = true;
  {
    // The inner scope destroys the run before the report is opened. A failed start or a missing
    // file gives a null json, while a non-zero exit code only marks the test as failed and the
    // report is still read.
    GameRun run(config);
    if (!run.Started()) return nullptr;
    engine::RunOptions options;
    options.headless = true;
    options.untilEnd = true;
    options.seconds = seconds;
    options.reportPath = report.string();
    EXPECT_EQ(run.App().Run(options, nullptr), 0);
  }
  std::ifstream in(report);
  if (!in) return nullptr;
  return json::parse(in);
}

}  // namespace scenario
