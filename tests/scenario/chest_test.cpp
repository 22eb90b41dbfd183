// Treasure chests on the real levels: a cut on a bonus level pays nothing at once and hides the
// chest's marker, the last chest wins and the win pays for every chest; the countdown turns
// red for its last ten seconds and its end wins the level with chests left. On an ordinary
// level (the chain level with a chest) the cut pays at once.

#include <algorithm>
#include <limits>
#include <string>

#include "game/economy/chest_behavior.h"
#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/rules/game_rules.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

constexpr float kOvershoot = 1.0f;
constexpr glm::vec3 kChestMiddle{0.0f, 0.6f, 0.0f};

int Coins(GameRun& run) {
  game::SaveManager* save = run.Save();
  return save && save->Inventory ? save->Inventory->coins : -1;
}

int BonusReward(const game::ResultMaster& result, int rank) {
  return game::Rules().WinReward(result.enemiesCount, rank, true, result.chestCount, false);
}

bool Listed(const game::ResultMaster& result, const game::ChestBehavior* chest) {
  return std::any_of(result.chests.begin(), result.chests.end(),
                     [&](const engine::Ref<game::ChestBehavior>& c) { return c.Get() == chest; });
}

/// Some of the marker is on screen: its image or the distance label on its first child.
bool MarkerShown(const engine::ui::Image& marker) {
  const auto shown = [](const engine::ui::Graphic& g) {
    return g.Enabled() && g.GetObject().ActiveInHierarchy();
  };
  const engine::Transform* child = marker.GetTransform().Child(0);
  const engine::ui::Text* label =
      child ? child->GetObject().GetComponent<engine::ui::Text>() : nullptr;
  return shown(marker) || (label && shown(*label));
}

game::ChestBehavior* NearestChest(GameRun& run) {
  const glm::vec3 hero = run.Hero()->GetTransform().Position();
  game::ChestBehavior* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& c : run.Result()->chests) {
    game::ChestBehavior* chest = c.Get();
    if (!chest) continue;
    const glm::vec3 p = chest->GetTransform().Position();
    const float d = glm::length(glm::vec2(p.z - hero.z, p.y - hero.y));
    if (d < bestDistance) bestDistance = d, best = chest;
  }
  return best;
}

int ChestPayments(GameRun& run) {
  int n = 0;
  for (const json& e : run.Events("coins"))
    if (e.value("amount", 0) == game::Rules().coinsPerChest) ++n;
  return n;
}

TEST(BonusLevel, ACutHidesTheMarkerAndPaysNothingAtOnceAndTheLastChestWinsAllChests) {
  const int level = LevelNamed("Gold Rush");
  ASSERT_GT(level, 0);
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = level});
  ASSERT_TRUE(run.WaitForLevel(level));
  game::ResultMaster* result = run.Result();
  game::PlayerInput* player = run.Player();
  ASSERT_TRUE(result && player && result->bonusLevel);
  const int chestCount = result->chestCount;
  ASSERT_GE(chestCount, 2);
  ASSERT_EQ(result->chests.size(), static_cast<size_t>(chestCount));
  for (const auto& c : result->chests) {
    ASSERT_NE(c->Marker(), nullptr) << "a bonus chest has its marker";
    EXPECT_TRUE(MarkerShown(*c->Marker()));
  }
  std::vector<engine::Ref<game::ChestBehavior>> all = result->chests;

  // The first slash of the level carries the cut plane through the nearest chest.
  game::ChestBehavior* first = NearestChest(run);
  ASSERT_NE(first, nullptr);
  const engine::Ref<game::ChestBehavior> cut(first);
  // As low as the plane goes: the dash stops at the ground the hero stands on.
  glm::vec3 aim = first->GetTransform().Position() + kChestMiddle - run.CutPlaneOffset();
  aim.y = std::max(aim.y, run.Hero()->GetTransform().Position().y);
  run.PressAndAim(GameRun::StarterPoint(), run.DeflectionToward(aim, kOvershoot));
  run.Release();
  ASSERT_TRUE(run.RunUntil([&] { return !Listed(*result, cut.Get()); }, 120))
      << "the dash missed the chest";
  ASSERT_TRUE(cut);
  EXPECT_FALSE(MarkerShown(*cut->Marker())) << "the marker or its distance stays on screen";
  EXPECT_EQ(ChestPayments(run), 0) << "a bonus chest pays with the win";
  EXPECT_EQ(result->chestCount, chestCount);
  EXPECT_FALSE(result->endOfGame);
  ASSERT_TRUE(run.WaitForDashEnd());

  // The rest burst one by one; only the last one ends the level.
  std::vector<engine::Ref<game::ChestBehavior>> rest = result->chests;
  for (size_t k = 0; k < rest.size(); ++k) {
    ASSERT_TRUE(rest[k]);
    rest[k]->GoldExplosion();
    run.Frame();
    EXPECT_EQ(result->endOfGame, k + 1 == rest.size()) << "after chest " << k;
  }
  // The last chest's burst plays in slow motion for the designer's length, then the win.
  EXPECT_TRUE(result->WinPending());
  EXPECT_TRUE(run.Events("win").empty());
  ASSERT_TRUE(run.RunUntil([&] { return !result->WinPending(); },
                           static_cast<int>(result->lastKillSeconds / kFrame) + 2));
  EXPECT_STREQ(result->ResultText(), "won");
  const int r = run.Rank()->currentRank;
  const int reward = BonusReward(*result, r);
  ASSERT_EQ(run.Events("win").size(), 1u);
  EXPECT_EQ(run.Events("win").front()["reward"], reward);
  EXPECT_EQ(ChestPayments(run), 0);
  for (const auto& c : all) EXPECT_FALSE(MarkerShown(*c->Marker())) << "over the win panel";
}

TEST(BonusLevel, TheTimerTurnsRedForTheLastTenSecondsAndTheEndOfTimeWinsWithChestsLeft) {
  const int level = LevelNamed("Treasure Cliffs");
  ASSERT_GT(level, 0);
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = level});
  ASSERT_TRUE(run.WaitForLevel(level));
  game::ResultMaster* result = run.Result();
  ASSERT_TRUE(result && result->bonusLevel && result->timerLabel);
  ASSERT_GT(result->timeLimit, 10);
  result->timeLimit = 12;  // a shorter countdown than the level's, to keep the run short
  const int timeLimit = result->timeLimit;
  engine::ui::Text& timer = *result->timerLabel;
  const glm::vec4 colour = timer.color;

  // A tap starts the level with a slash in place, far from every chest.
  run.Down(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  ASSERT_TRUE(run.Settings()->gameStarted);
  const size_t standing = result->chests.size();
  ASSERT_GT(standing, 0u);

  // Frame by frame until the end, on whole seconds of play.
  bool sawRed = false;
  while (!result->endOfGame) {
    ASSERT_LT(result->timer, timeLimit + 1.0f) << "the countdown never ended";
    // The label is written before the frame's time is added; the colour after.
    const int shown = timeLimit - static_cast<int>(result->timer);
    run.Frame();
    if (result->endOfGame) break;
    const int left = timeLimit - static_cast<int>(result->timer);
    EXPECT_EQ(timer.text, "Remain: " + std::to_string(shown) + " seconds");
    const bool red = timer.color == glm::vec4(1, 0, 0, 1);
    EXPECT_EQ(red, left <= 10) << left << " s left";
    EXPECT_TRUE(red || timer.color == colour);
    sawRed = sawRed || red;
  }
  EXPECT_TRUE(sawRed);
  EXPECT_EQ(static_cast<int>(result->timer), timeLimit);
  EXPECT_STREQ(result->ResultText(), "won");
  EXPECT_TRUE(run.Events("lost").empty());
  EXPECT_EQ(result->chests.size(), standing);
  const int reward = BonusReward(*result, run.Rank()->currentRank);
  ASSERT_EQ(run.Events("win").size(), 1u);
  EXPECT_EQ(run.Events("win").front()["reward"], reward);
  run.Frames(60);
  EXPECT_STREQ(result->ResultText(), "won");
}

// The chain hero's box is taller than the chest: it once touched the chest on frames where the
// plane passed above it, and each such frame paid while no split came.
TEST(OrdinaryLevelChest, ACutPaysTheChestOnceLeavesTheListAndSplitsTheChest) {
  const int level = LevelNamed("Skyline");
  ASSERT_GT(level, 0);
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = level, .autoplay = true});
  ASSERT_TRUE(run.RunUntil([&] { return run.ActiveBuildIndex() == level && run.Result(); }, 20));
  run.Frames(2);
  game::ResultMaster* result = run.Result();
  ASSERT_FALSE(result->bonusLevel);
  ASSERT_EQ(result->chests.size(), 1u);
  const engine::Ref<game::ChestBehavior> chest = result->chests.front();
  EXPECT_EQ(chest->Marker(), nullptr) << "only bonus chests have markers";
  engine::Transform* bodyTransform = chest->GetTransform().Child(0);
  ASSERT_NE(bodyTransform, nullptr);
  const engine::Ref<engine::Object> body(&bodyTransform->GetObject());
  ASSERT_EQ(body->tag, "Chest");

  int before = Coins(run);
  ASSERT_TRUE(run.RunUntil(
      [&] {
        if (result->chests.empty()) return true;
        before = Coins(run);
        return false;
      },
      900))
      << "the chain never reached the chest";
  EXPECT_EQ(Coins(run) - before, game::Rules().coinsPerChest);
  EXPECT_EQ(ChestPayments(run), 1);
  EXPECT_EQ(result->chestCount, 1);
  EXPECT_FALSE(result->endOfGame) << "enemies still stand";
  run.Frame();
  EXPECT_FALSE(body) << "the chest's body was never split";

  // The rest of the chain pays nothing more for it.
  run.RunUntil([&] { return result->endOfGame; }, 1800);
  EXPECT_EQ(ChestPayments(run), 1);
}

}  // namespace
}  // namespace scenario
