// Two complete games in one process, one after the other: each runs in the engine context of its
// own app, so nothing the first leaves behind (services, module state, caches) reaches the
// second, and the second plays exactly as the first did.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/result_master.h"
#include "game_run.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/model_import.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/device/null_haptics.h"
#include "platform/device/services.h"
#include "tests/support/test_world.h"

namespace scenario {
namespace {

constexpr int kLevel = 3;
constexpr int kLevelFrames = 60 * 60;

struct Outcome {
  std::string result;
  int64_t endFrame = 0;
  int coins = 0;
  int currentLevel = 0;
  std::vector<json> events;  // the run report's events, log lines aside
};

/// A shipped level, autoplayed to its end and its win panel, from a fresh save.
Outcome PlayToTheEnd(const fs::path& save) {
  Outcome out;
  GameRun run({.save = save, .level = kLevel, .autoplay = true});
  EXPECT_TRUE(run.Started());
  if (!run.Started() || !run.WaitForLevel(kLevel)) return out;
  game::ResultMaster* result = run.Result();
  EXPECT_TRUE(run.RunUntil([&] { return result->endOfGame; }, kLevelFrames));
  run.Frames(60);  // the panel's entrance and the reward's count
  out.result = result->ResultText();
  out.endFrame = run.FrameCount();
  out.coins = run.Save()->Inventory->coins;
  out.currentLevel = run.Save()->currentLvl;
  for (const char* kind : {"sceneLoad", "timeScale", "win", "lost", "coins", "rank"})
    for (const json& e : run.Events(kind)) out.events.push_back(e);
  return out;
}

TEST(TwoContexts, TwoGamesOneAfterTheOtherInOneProcessPlayTheSame) {
  TempDir dir;
  const Outcome first = PlayToTheEnd(dir.File("first.db"));
  const Outcome second = PlayToTheEnd(dir.File("second.db"));
  EXPECT_EQ(first.result, "won");
  EXPECT_EQ(first.currentLevel, kLevel + 1);
  EXPECT_FALSE(first.events.empty());
  EXPECT_EQ(second.result, first.result);
  EXPECT_EQ(second.endFrame, first.endFrame);
  EXPECT_EQ(second.coins, first.coins);
  EXPECT_EQ(second.currentLevel, first.currentLevel);
  EXPECT_EQ(second.events, first.events);
}

// What one context read from the content folder or was handed by its owner stays with it: files
// edited between two games are read anew by the second, which loads its own project settings
// and starts with the null device services rather than the first one's.
TEST(TwoContexts, TheNextContextReadsTheFilesAgainAndHasNoneOfTheFirstsDevices) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const fs::path shipped = fs::path(KESTRUNE_SOURCE_DIR) / "content" / "models";
  const std::string model = dir.File("model.gltf");
  const std::string controller = dir.File("controller.json");
  const auto write = [&](const char* modelFile, const char* state, const char* layer) {
    fs::copy_file(shipped / modelFile, model, fs::copy_options::overwrite_existing);
    std::ofstream(controller) << R"({"states": [{"name": ")" << state << R"("}]})";
    std::ofstream(dir.File("project.json")) << R"({"layers": {"9": ")" << layer << R"("}})";
  };
  const std::string shippedRoot = engine::content::Root();
  engine::content::SetRoot(dir.Path().string());
  write("sword_katana.gltf", "Idle", "Halves");
  {
    kestrune::testing::TestContext first;
    engine::ContentError error;
    ASSERT_TRUE(engine::content::LoadProjectSettings(error)) << error.Message();
    EXPECT_EQ(engine::content::Settings().LayerByName("Halves"), 9);
    const engine::anim::ModelResult sword = engine::anim::LoadModel(model);
    const engine::anim::ControllerResult idle = engine::anim::LoadAnimatorController(controller);
    ASSERT_TRUE(sword) << sword.error;
    ASSERT_TRUE(idle) << idle.error;
    EXPECT_TRUE(sword.model->clips.empty());
    engine::device::SetHaptics(first.context, std::make_unique<engine::NullHaptics>());
    engine::device::HapticsService(first.context).Pulse(engine::HapticKind::Success, {});
    // Edited while the first game runs: it keeps what it read.
    write("hero.gltf", "Run", "Shards");
    EXPECT_EQ(engine::anim::LoadModel(model).model, sword.model);
    EXPECT_EQ(engine::anim::LoadAnimatorController(controller).controller, idle.controller);
  }
  kestrune::testing::TestContext second;
  EXPECT_EQ(engine::content::Settings().LayerByName("Halves"), -1) << "the defaults until loaded";
  engine::ContentError error;
  ASSERT_TRUE(engine::content::LoadProjectSettings(error)) << error.Message();
  EXPECT_EQ(engine::content::Settings().LayerByName("Shards"), 9);
  const engine::anim::ModelResult hero = engine::anim::LoadModel(model);
  const engine::anim::ControllerResult run = engine::anim::LoadAnimatorController(controller);
  ASSERT_TRUE(hero) << hero.error;
  ASSERT_TRUE(run) << run.error;
  EXPECT_FALSE(hero.model->clips.empty()) << "the hero's model, not the first game's sword";
  ASSERT_FALSE(run.controller->states.empty());
  EXPECT_EQ(run.controller->states[0].name, "Run");
  auto* haptics =
      dynamic_cast<engine::NullHaptics*>(&engine::device::HapticsService(second.context));
  ASSERT_NE(haptics, nullptr);
  EXPECT_EQ(haptics->Count(engine::HapticKind::Success), 0);
  engine::content::SetRoot(shippedRoot);
}

}  // namespace
}  // namespace scenario
