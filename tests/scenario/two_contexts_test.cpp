// Two complete games in one process, one after the other: each runs in the engine context of its
// own app, so nothing the first leaves behind (services, module state, caches) reaches the
// second, and the second plays exactly as the first did.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/result_master.h"
#include "game_run.h"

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

}  // namespace
}  // namespace scenario
