#pragma once
// A headless run of the game on a content folder written by the test: the app's frame loop at
// 1/60 s (no physics, animation or rendering), a save store file in the same temporary folder,
// haptic pulses counted, and Restart() to end the app (quit hooks run) and start it again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/app/frame_loop.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/content/scene_manager.h"
#include "platform/core/installed.h"
#include "platform/core/log.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/world.h"
#include "platform/device/null_haptics.h"
#include "platform/device/services.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/run/launch_options.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_types.h"
#include "tests/support/frame_harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace game::testing {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

/// One run of the app: everything a process holds between start and quit.
struct Session : kestrune::testing::FrameHarness {
  engine::ui::EventSystem events;
  engine::Installed<engine::ui::EventSystem> installedEvents{context, events};
  engine::audio::AudioSystem audio;
  engine::Installed<engine::audio::AudioSystem> installedAudio{context, audio};
};

class FlowFixture : public ::testing::Test {
 protected:
  FlowFixture() {
    static const bool registered = [] {
      engine::RegisterCoreTypes();
      engine::RegisterRenderTypes();
      engine::RegisterUiTypes();
      RegisterGameTypes();
      return true;
    }();
    (void)registered;
    engine::screen::Reset(540, 1170);
    EXPECT_TRUE(folder_.Ok());
    fs::create_directories(dir_ / "content");
    engine::content::SetRoot((dir_ / "content").string());
    // The game's own rules: what a level pays is read from them, never restated here.
    fs::create_directories(dir_ / "content" / "data");
    fs::copy_file(KESTRUNE_SOURCE_DIR "/content/data/rules.json",
                  dir_ / "content" / "data" / "rules.json");
    launch_.savePath = SavePath().string();
    WriteWeapons();
  }
  ~FlowFixture() override {
    session_.reset();
    engine::content::ClearCaches();
  }

  fs::path SavePath() const { return dir_ / "save.db"; }
  const fs::path& Dir() const { return dir_; }

  /// Replaces some of the game's rules for this test (fields of data/rules.json).
  void WriteRules(const json& fields) {
    std::ifstream in(dir_ / "content" / "data" / "rules.json");
    json rules = json::parse(in);
    rules["fields"].update(fields);
    WriteContent("data/rules.json", rules);
  }
  void WriteContent(const std::string& id, const json& value) {
    fs::path file = dir_ / "content" / id;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << value.dump(2);
  }

  /// Three swords (the first is the starting one) and the inventory.
  void WriteWeapons() {
    WriteContent("templates/sword.json", {{"name", "Sword"}});
    const char* names[] = {"katana", "sabre", "axe"};
    int price = 0;
    for (const char* name : names) {
      WriteContent(std::string("data/weapons/") + name + ".json",
                   {{"type", "Weapon"},
                    {"fields",
                     {{"_title", name},
                      {"_prefab", {{"template", "templates/sword.json"}}},
                      {"_price", price},
                      {"offset", {0.0, 0.1, 0.2}},
                      {"rotation", {0.0, 90.0, 0.0}},
                      {"localScale", {1.0, 2.0, 1.0}}}}});
      price += 500;
    }
    WriteContent("data/inventory.json", {{"type", "Inventory"}, {"fields", json::object()}});
  }

  static json WeaponIds() {
    return json::array(
        {"data/weapons/katana.json", "data/weapons/sabre.json", "data/weapons/axe.json"});
  }

  /// The start scene: saved progress and the level loader.
  static json StartScene(bool withLoader = true) {
    json objects = json::array();
    objects.push_back(
        {{"name", "Progress"},
         {"components",
          {{{"type", "SaveManager"},
            {"fields", {{"weapons", WeaponIds()}, {"Inventory", "data/inventory.json"}}}}}}});
    if (withLoader)
      objects.push_back({{"name", "Loader"}, {"components", {{{"type", "SceneLoader"}}}}});
    return {{"name", "Start"}, {"objects", objects}};
  }

  static json TextObject(const std::string& name, bool active = true) {
    return {{"name", name}, {"active", active}, {"components", {{{"type", "Text"}}}}};
  }

  /// A level with the result manager, the rank meter, the shop and the game start, and the
  /// labels and panels they show; `result` fields are merged into the ResultMaster's.
  static json LevelScene(const std::string& name, const json& result = json::object(),
                         const json& extraObjects = json::array(),
                         const json& extraUi = json::array(),
                         const json& settings = json::object()) {
    json resultFields = {{"winReward", {{"ref", "Ui/WinPanel/Reward"}}},
                         {"rankLetter", {{"ref", "Ui/WinPanel/Rank"}}},
                         {"lostReward", {{"ref", "Ui/LostPanel/Reward"}}},
                         {"winPanel", {{"ref", "Ui/WinPanel"}}},
                         {"lostPanel", {{"ref", "Ui/LostPanel"}}},
                         {"levelRewardLabel", {{"ref", "Ui/LevelReward"}}},
                         {"claimButton", {{"ref", "Ui/Claim"}}},
                         {"countToWinLabel", {{"ref", "Ui/Count"}}},
                         {"timerLabel", {{"ref", "Ui/Timer"}}}};
    resultFields.update(result);
    json ui = {
        {"name", "Ui"},
        {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
        {"children",
         {{{"name", "WinPanel"},
           {"active", false},
           {"children", {TextObject("Reward"), TextObject("Rank")}}},
          {{"name", "LostPanel"}, {"active", false}, {"children", {TextObject("Reward")}}},
          TextObject("LevelReward"),
          {{"name", "Claim"}, {"active", false}},
          TextObject("Count"),
          TextObject("Timer"),
          TextObject("RankLetter"),
          TextObject("Praise"),
          TextObject("Coins"),
          {{"name", "Fill"}, {"components", {{{"type", "Image"}, {"fields", {{"type", 1}}}}}}}}}};
    for (const json& extra : extraUi) ui["children"].push_back(extra);
    json objects = extraObjects;
    objects.push_back(
        {{"name", "Settings"}, {"components", {{{"type", "GameSettings"}, {"fields", settings}}}}});
    objects.push_back({{"name", "Result"},
                       {"components", {{{"type", "ResultMaster"}, {"fields", resultFields}}}}});
    objects.push_back({{"name", "Rank"},
                       {"components",
                        {{{"type", "RankMaster"},
                          {"fields",
                           {{"shortText", {{"ref", "Ui/RankLetter"}}},
                            {"longText", {{"ref", "Ui/Praise"}}},
                            {"rankFilledColor", {{"ref", "Ui/Fill"}}},
                            {"nova", {{"ref", "Nova"}}},
                            {"sparks", {{"ref", "Sparks"}}},
                            {"simpleColor", {0.2, 0.4, 0.6, 1.0}},
                            {"premiumColor", {1.0, 0.8, 0.0, 1.0}}}}}}}});
    objects.push_back(
        {{"name", "Shop"},
         {"components",
          {{{"type", "Shop"},
            {"fields",
             {{"_inventory", "data/inventory.json"}, {"coinsLabel", {{"ref", "Ui/Coins"}}}}}}}}});
    for (const char* effect : {"Nova", "Sparks"})
      objects.push_back(
          {{"name", effect},
           {"components", {{{"type", "ParticleSystem"}, {"fields", {{"playOnAwake", false}}}}}}});
    objects.push_back(ui);
    return {{"name", name}, {"objects", objects}};
  }

  /// Writes build.json with the start scene and `levels` level scenes, and starts the app.
  void StartApp(int levels, bool withLoader = true) {
    levels_ = levels;
    withLoader_ = withLoader;
    json list = json::array({"scenes/start.json"});
    WriteContent("scenes/start.json", StartScene(withLoader));
    for (int i = 1; i <= levels; ++i) {
      std::string id = "scenes/level_" + std::to_string(i) + ".json";
      WriteContent(id, LevelScene("Level " + std::to_string(i), levelResult_, levelObjects_,
                                  levelUi_, levelSettings_));
      list.push_back(id);
    }
    WriteContent("build.json", {{"scenes", list}});
    Launch();
  }

  /// The app quits (quit hooks run), the process ends, and a new one starts on the same files.
  void Restart() {
    s().loop.DispatchQuit();
    session_.reset();
    engine::content::ClearCaches();
    Launch();
  }

  /// The process is killed: no quit hook runs, and a new one starts on the same files.
  void KillAndStart() {
    session_.reset();
    engine::content::ClearCaches();
    Launch();
  }

  void Frame() { s().loop.RunFrame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Loads a level at once, as a button's load would at the end of a frame.
  void LoadLevel(int buildIndex) {
    engine::ContentError error;
    ASSERT_TRUE(s().scenes.LoadSceneNow(buildIndex, error)) << error.Message();
  }

  /// An object by name, active or not.
  engine::Object* Named(const std::string& name) {
    for (engine::Object* o : world().AllObjects())
      if (o->name == name && !o->IsPrototype()) return o;
    return nullptr;
  }

  Session& s() { return *session_; }
  engine::World& world() { return s().world; }
  engine::Clock& clock() { return s().clock; }
  engine::SceneManager& scenes() { return s().scenes; }
  int HapticCount(engine::HapticKind kind) const { return haptics_->Count(kind); }

  json levelResult_ = json::object();    // extra ResultMaster fields of every level
  json levelObjects_ = json::array();    // extra objects of every level, before the managers
  json levelUi_ = json::array();         // extra elements under every level's canvas
  json levelSettings_ = json::object();  // GameSettings fields of every level

 private:
  void Launch() {
    session_ = std::make_unique<Session>();
    s().context.Provide(launch_);  // the command line's, the same for every run of the process
    // Each run's device counts its own pulses.
    auto haptics = std::make_unique<engine::NullHaptics>();
    haptics_ = haptics.get();
    engine::device::SetHaptics(s().context, std::move(haptics));
    engine::ContentError error;
    ASSERT_TRUE(s().scenes.LoadBuildList(error)) << error.Message();
    ASSERT_TRUE(s().scenes.LoadSceneNow(0, error)) << error.Message();
  }

  kestrune::testing::TempFolder folder_{"kestrune-flow"};
  const fs::path dir_ = folder_.Path();
  kestrune::testing::LogCapture log_{engine::LogLevel::Info};  // stderr stays quiet
  engine::LaunchOptions launch_;
  std::unique_ptr<Session> session_;
  engine::NullHaptics* haptics_ = nullptr;
  int levels_ = 0;
  bool withLoader_ = true;
};

}  // namespace game::testing
