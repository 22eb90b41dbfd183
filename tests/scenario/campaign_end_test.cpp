// Winning the last level ends the campaign: its panel shows the levels, the coins and the best
// ranks, and its button starts the next pass at level 1 with the coins and swords, without the
// tutorial hand.

#include <string>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/result_master.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/number_format.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

/// The object at "Canvas/A/B", switched on or off (a search by path finds active ones only).
engine::Object* Find(GameRun& run, const std::string& path) {
  engine::Object* object = run.App().GetWorld().FindObject("Canvas");
  std::size_t from = path.find('/');
  while (object && from != std::string::npos) {
    const std::size_t to = path.find('/', from + 1);
    const std::string name = path.substr(from + 1, to == std::string::npos ? to : to - from - 1);
    engine::Object* next = nullptr;
    for (engine::Transform* child : object->GetTransform().Children())
      if (child->GetObject().name == name) next = &child->GetObject();
    object = next;
    from = to;
  }
  return object;
}

std::string TextAt(GameRun& run, const std::string& path) {
  engine::Object* object = Find(run, path);
  engine::ui::Text* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : "(no text at " + path + ")";
}

TEST(CampaignEnd, TheLastWinShowsTheCampaignAndItsButtonStartsLevelOneWithoutTheHand) {
  const int last = SceneCount() - 1;
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = last, .autoplay = true});
  ASSERT_TRUE(run.WaitForLevel(last));
  game::SaveManager* save = run.Save();
  ASSERT_TRUE(save && save->Inventory && save->Store());
  // Earlier levels' best ranks, one of them beaten later in the pass (only the best counts).
  save->bestRanks.assign(last - 1, 3);
  save->bestRanks[0] = 5;
  save->bestRanks[1] = 4;
  save->RecordRank(2, 2);  // worse than the B kept
  save->Inventory->coins = 1234;

  game::ResultMaster* result = run.Result();
  ASSERT_TRUE(run.RunUntil([&] { return result->endOfGame; }, 60 * 90));
  ASSERT_STREQ(result->ResultText(), "won");
  run.Frames(30);
  const std::vector<json> wins = run.Events("win");
  ASSERT_EQ(wins.size(), 1u);
  const int reward = wins[0]["reward"];
  const int rank = wins[0]["rank"];

  engine::Object* panel = Find(run, "Canvas/CampaignPanel");
  ASSERT_TRUE(panel && panel->ActiveInHierarchy());
  ASSERT_NE(Find(run, "Canvas/WinPanel"), nullptr);
  EXPECT_FALSE(Find(run, "Canvas/WinPanel")->ActiveInHierarchy());
  EXPECT_EQ(TextAt(run, "Canvas/CampaignPanel/Levels"), std::to_string(last) + " levels won");
  // The balance held: what the pass started with, the chests' coins and the last reward.
  const int coins = save->Inventory->coins;
  EXPECT_GE(coins, 1234 + reward);
  EXPECT_EQ(TextAt(run, "Canvas/CampaignPanel/Coins/Amount"), engine::FormatN0(coins));
  // Level 1 S, level 2 A, the rest B, and the last level's own rank.
  int count[6] = {0, 0, 0, last - 3, 1, 1};
  ++count[rank];
  std::string ranks;
  for (int r = 5; r >= 1; --r) {
    if (count[r] == 0) continue;
    if (!ranks.empty()) ranks += "   ";
    ranks += std::string(1, "?DCBAS"[r]) + " " + std::to_string(count[r]);
  }
  EXPECT_EQ(TextAt(run, "Canvas/CampaignPanel/Ranks"), ranks);
  EXPECT_EQ(save->campaignsWon, 1);
  EXPECT_EQ(save->currentLvl, 1);
  save->WaitForSaves();
  EXPECT_EQ(save->Store()->LoadInt("CampaignsWon", 0), 1);

  const std::vector<int> bestRanks = save->bestRanks;
  engine::Object* againButton = Find(run, "Canvas/CampaignPanel/AgainButton");
  ASSERT_NE(againButton, nullptr);
  engine::ui::Button* again = againButton->GetComponent<engine::ui::Button>();
  ASSERT_NE(again, nullptr);
  run.Click(*again);
  ASSERT_TRUE(run.WaitForLevel(1, 60));
  EXPECT_EQ(save->Inventory->coins, coins);
  EXPECT_EQ(save->bestRanks, bestRanks);
  engine::Object* hand = Find(run, "Canvas/StartPanel/TutorialHand");
  ASSERT_NE(hand, nullptr) << "level 1 lost its tutorial hand";
  EXPECT_FALSE(hand->ActiveInHierarchy()) << "the hand came back on the second pass";
}

// The panel counts the campaign's levels won in every session, not the levels of this one or
// the build's count of levels.
TEST(CampaignEnd, ThePanelCountsTheLevelsOfTheCampaignWon) {
  const int last = SceneCount() - 1;
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = last, .autoplay = true});
  ASSERT_TRUE(run.WaitForLevel(last));
  game::SaveManager* save = run.Save();
  ASSERT_NE(save, nullptr);
  save->bestRanks.clear();
  save->levelsWon.clear();
  save->RecordRank(1, 3);
  save->RecordRank(5, 0);  // its countdown ran out: a win without a rank
  save->RecordRank(7, 2);
  game::ResultMaster* result = run.Result();
  ASSERT_TRUE(run.RunUntil([&] { return result->endOfGame; }, 60 * 90));
  ASSERT_STREQ(result->ResultText(), "won");
  run.Frames(2);
  EXPECT_EQ(TextAt(run, "Canvas/CampaignPanel/Levels"), "4 levels won");
}

TEST(CampaignEnd, AFirstPassKeepsTheTutorialHand) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  engine::Object* hand = Find(run, "Canvas/StartPanel/TutorialHand");
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->ActiveInHierarchy());
}

}  // namespace
}  // namespace scenario
