// The campaign in one session, as a player goes through it: each level's start panel names it,
// the built-in player wins the first levels one after the other through the win panel's Next
// button, the reward counter on the win panel counts down, and after the rules' number of wins
// the claim pays the level reward once.

#include <string>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/result_master.h"
#include "game/rules/game_rules.h"
#include "game_run.h"
#include "platform/content/scene_manager.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

constexpr int kLevelFrames = 60 * 60;

std::string Message(int levelsLeft) {
  return "Play " + std::to_string(levelsLeft) + (levelsLeft == 1 ? " more level" : " more levels") +
         " to get your reward";
}

/// An active object by name.
engine::Object& Named(GameRun& run, const char* name) {
  engine::Object* o = run.App().GetWorld().FindObject(name);
  EXPECT_NE(o, nullptr) << name;
  return *o;
}

std::string RewardMessage(GameRun& run) {
  engine::ui::Text* label = run.Result()->levelRewardLabel.Get();
  return label ? label->text : "(no label)";
}

/// The claim button on the win panel (hidden with the panel until the win).
engine::Object& ClaimButton(GameRun& run) {
  engine::Object* o = run.Result()->claimButton.Get();
  EXPECT_NE(o, nullptr);
  return *o;
}

/// The start panel's "LEVEL n" and the level's name under it.
void ExpectStartPanelNames(GameRun& run, int level) {
  engine::Object& panel = Named(run, "StartPanel");
  std::string title, name;
  for (engine::Transform* child : panel.GetTransform().Children()) {
    engine::ui::Text* text = child->GetObject().GetComponent<engine::ui::Text>();
    if (text && child->GetObject().name == "Title") title = text->text;
    if (text && child->GetObject().name == "LevelName") name = text->text;
  }
  EXPECT_EQ(title, "LEVEL " + std::to_string(level));
  EXPECT_EQ(name, run.App().Scenes().ActiveSceneName());
  EXPECT_FALSE(name.empty());
}

/// Lets the built-in player win the level in play, then waits for the win panel to settle.
void Win(GameRun& run) {
  game::ResultMaster* result = run.Result();
  ASSERT_NE(result, nullptr);
  // The win comes after the last kill's slow motion.
  const int killFrames = static_cast<int>(result->lastKillSeconds / kFrame) + 2;
  ASSERT_TRUE(run.RunUntil([&] { return result->endOfGame && !result->WinPending(); },
                           kLevelFrames + killFrames));
  ASSERT_STREQ(result->ResultText(), "won");
  run.Frames(60);  // the panel's entrance and the reward's count
}

TEST(Campaign, WinsInARowOfferTheLevelRewardAndTheClaimPaysItOnce) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1, .autoplay = true});
  const int due = game::Rules().levelsPerReward;
  ASSERT_LT(due, 10) << "the test plays that many levels in a row";
  for (int level = 1; level <= due; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(run.WaitForLevel(level));
    ExpectStartPanelNames(run, level);
    EXPECT_EQ(RewardMessage(run), Message(due + 1 - level));
    EXPECT_FALSE(ClaimButton(run).ActiveSelf());
    Win(run);
    EXPECT_EQ(run.Save()->currentLvl, level + 1);
    EXPECT_EQ(run.Save()->rewardLvlPlayed, level);
    run.Click(*Named(run, "NextButton").GetComponent<engine::ui::Button>());
  }

  // The next level offers the reward from its start; it is claimed on its win panel.
  ASSERT_TRUE(run.WaitForLevel(due + 1));
  EXPECT_EQ(RewardMessage(run), "You can take your " + std::to_string(due) + " level reward!");
  EXPECT_TRUE(ClaimButton(run).ActiveSelf());
  Win(run);
  engine::ui::Button& claim = *ClaimButton(run).GetComponent<engine::ui::Button>();
  ASSERT_TRUE(claim.GetObject().ActiveInHierarchy());
  const int coins = run.Save()->Inventory->coins;
  run.Click(claim);
  EXPECT_EQ(run.Save()->Inventory->coins, coins + game::Rules().coinsForLevels);
  EXPECT_FALSE(claim.GetObject().ActiveSelf());
  EXPECT_EQ(run.Save()->rewardLvlPlayed, 0);
  EXPECT_EQ(RewardMessage(run), Message(due));

  // A second press where the button was pays nothing.
  run.Click(claim);
  run.Frames(2);
  EXPECT_EQ(run.Save()->Inventory->coins, coins + game::Rules().coinsForLevels);
}

}  // namespace
}  // namespace scenario
