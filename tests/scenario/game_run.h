#pragma once
// One session of the real game, built as the command line builds it (start scene, saved
// progress, the level loader) and driven one fixed frame (1/60 s unless told) at a time, with the
// pointer fed in screen pixels before each frame. Each run has an engine context of its own (its
// app's), so runs may follow one another in one process.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "tests/support/temp_folder.h"

namespace engine {
class EngineSystems;
class NullHaptics;
class Object;
class Rigidbody;
namespace ui {
class Button;
class Joystick;
}  // namespace ui
}  // namespace engine

namespace game {
class GameSettings;
class PlayerInput;
class RankMaster;
class ResultMaster;
class SaveManager;
class Shop;
}  // namespace game

namespace scenario {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

/// A folder of its own for one test's save files, removed afterwards.
using TempDir = kestrune::testing::TempFolder;

struct RunConfig {
  fs::path save;             // the save store file
  std::optional<int> level;  // --level N; none: the saved level
  bool autoplay = false;     // --autoplay
  engine::LogLevel logLevel = engine::LogLevel::Info;
  float frameTime = kFrame;  // real seconds each frame takes
};

class GameRun {
 public:
  explicit GameRun(const RunConfig& config);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  engine::App& App() { return *app_; }
  /// The start scene came up.
  bool Started() const { return started_; }

  // ---- Frames and the pointer ----
  void Frame();
  void Frames(int n);
  /// Runs frames until `done` holds after one (true), or `maxFrames` ran (false).
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  void Down(glm::vec2 p);
  void Move(glm::vec2 p);
  void Up(glm::vec2 p);
  glm::vec2 Pointer() const { return pointer_; }

  /// Runs frames until build index `index` is the active scene and its first frames ran.
  bool WaitForLevel(int index, int maxFrames = 20);

  // ---- The level's pieces (null outside a level) ----
  game::PlayerInput* Player();
  game::GameSettings* Settings();
  game::ResultMaster* Result();
  game::RankMaster* Rank();
  game::Shop* Shop();
  game::SaveManager* Save();
  engine::ui::Joystick* Stick();
  engine::Object* Hero();
  engine::Rigidbody* HeroBody();
  engine::NullHaptics& Haptics() { return *haptics_; }
  int ActiveBuildIndex();
  std::vector<engine::Object*> Tagged(const std::string& tag);

  // ---- Aiming ----
  /// A point on the "Starter" element, away from the start panel's buttons.
  static glm::vec2 StarterPoint();
  /// The stick deflection whose aim end lies `overshoot` beyond `target` on the line from the
  /// hero (clamped to the stick's reach).
  glm::vec2 DeflectionToward(glm::vec3 target, float overshoot);
  /// Where the cut plane sits relative to the hero's origin now.
  glm::vec3 CutPlaneOffset();
  /// Presses at `press`, then drags until the stick reads `deflection` and the aim line shows
  /// it (at most `maxFrames`). The finger stays down.
  void PressAndAim(glm::vec2 press, glm::vec2 deflection, int maxFrames = 60);
  /// Lifts the finger where it is.
  void Release() { Up(pointer_); }
  /// Runs frames until the dash that follows a release has ended (false if none came).
  bool WaitForDashEnd(int maxFrames = 120);
  /// Runs frames until the player may aim again (cool-down over, no dash).
  bool WaitUntilReady(int maxFrames = 120);

  /// Clicks a button through the pointer: press and release on its rectangle's centre.
  void Click(engine::ui::Button& button);

  // ---- The run report ----
  std::vector<json> Events(const std::string& kind) const;
  /// Events of `kind` recorded after frame `afterFrame`.
  std::vector<json> EventsSince(const std::string& kind, int64_t afterFrame) const;
  bool Logged(const std::string& text) const;
  int64_t FrameCount();

 private:
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<engine::EngineSystems> systems_;
  engine::NullHaptics* haptics_ = nullptr;
  glm::vec2 pointer_{0.0f};
  float frameTime_ = kFrame;
  bool started_ = false;
};

/// The win reward for an ordinary level: 50 per enemy plus the rank part.
int OrdinaryReward(int enemiesCount, int rank);

/// A whole headless run as `kestrune --headless --level N --autoplay --until-end` makes it;
/// returns the report (null when none was written).
json AutoplayReport(int level, const fs::path& save, const fs::path& report, double seconds);

}  // namespace scenario
