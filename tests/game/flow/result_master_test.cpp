// The end of a level: the reward for the rank reached, the next level stored at once and
// wrapping after the last one, the level reward, and a loss that acts once.

#include "game/flow/result_master.h"

#include <algorithm>
#include <string>

#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "game/enemies/simple_enemy.h"
#include "game/flow/game_settings.h"
#include "game/rank/rank_master.h"
#include "platform/core/object.h"
#include "platform/ui/number_format.h"
#include "platform/ui/text.h"
#include "tests/game/flow/flow_fixture.h"

namespace game::testing {
namespace {

class ResultMasterTest : public FlowFixture {
 protected:
  /// The app with `levels` levels, on level 1 after its first frame. The rules are this test's
  /// own, every figure distinct, so each part of a payout shows where it came from.
  void Start(int levels = 3) {
    WriteContent("data/rules.json", {{"type", "GameRules"},
                                     {"fields",
                                      {{"coinsPerEnemy", 7},
                                       {"coinsByRank", {0, 1, 2, 3, 40, 50}},
                                       {"coinsPerBonusChest", 600},
                                       {"coinsForBoss", 9000},
                                       {"coinsPerChest", 30},
                                       {"coinsPerCut", 4},
                                       {"levelsPerReward", 5},
                                       {"coinsForLevels", 11},
                                       {"rankPoints", {{"Enemy", 25}}}}}});
    StartApp(levels);
    Frame();
    ASSERT_EQ(scenes().ActiveBuildIndex(), 1);
    Frame();
  }
  /// Loads a level and runs its first frame.
  void Enter(int buildIndex) {
    LoadLevel(buildIndex);
    Frame();
  }
  ResultMaster& Result() { return *ResultMaster::Instance(); }
  SaveManager& Save() { return *SaveManager::Instance(); }
  int Coins() { return Save().Inventory->coins; }
  std::string TextOf(const std::string& path) {
    return world().FindObject(path)->GetComponent<engine::ui::Text>()->text;
  }
};

TEST_F(ResultMasterTest, TheWinPaysEnemiesRankAndLevelKind) {
  Start();
  const struct {
    const char* name;
    int enemies;
    int rank;
    bool bonus;
    int chests;
    bool boss;
    int total;
  } cases[] = {
      {"six enemies at B", 6, 3, false, 0, false, 6 * 7 + 3},
      {"six enemies at A", 6, 4, false, 0, false, 6 * 7 + 40},
      {"boss level without enemies at S", 0, 5, false, 0, true, 50 + 9000},
      {"bonus level with 5 chests at C", 0, 2, true, 5, false, 2 + 5 * 600},
      {"chests count only on a bonus level", 0, 2, false, 5, false, 2},
      {"rank 0 adds nothing", 4, 0, false, 0, false, 4 * 7},
      {"D", 0, 1, false, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(1);
    ResultMaster& result = Result();
    result.enemiesCount = c.enemies;
    result.bonusLevel = c.bonus;
    result.chestCount = c.chests;
    result.bossLevel = c.boss;
    RankMaster& rank = *RankMaster::Instance();
    rank.currentRank = c.rank;
    rank.shortText->SetText("X");
    int coinsBefore = Coins();
    int pulses = HapticCount(engine::HapticKind::Success);

    result.Win();
    EXPECT_TRUE(result.endOfGame);
    EXPECT_STREQ(result.ResultText(), "won");
    EXPECT_EQ(Coins(), coinsBefore + c.total);  // credited at once
    EXPECT_EQ(HapticCount(engine::HapticKind::Success), pulses + 1);
    engine::Object* panel = world().FindObject("Ui/WinPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    engine::ui::Text& letter =
        *panel->GetTransform().Find("Rank")->GetObject().GetComponent<engine::ui::Text>();
    EXPECT_EQ(letter.text, "X");
    EXPECT_EQ(letter.color, c.rank > 4 ? rank.premiumColor : rank.simpleColor);

    // The figure counts up over 2 s of game time.
    Frames(30);
    EXPECT_LT(result.reward, static_cast<float>(c.total));
    Frames(100);
    EXPECT_EQ(result.reward, static_cast<float>(c.total));
    EXPECT_EQ(
        panel->GetTransform().Find("Reward")->GetObject().GetComponent<engine::ui::Text>()->text,
        engine::FormatN0(c.total));
  }
}

TEST_F(ResultMasterTest, TheNextLevelIsStoredAtTheWinAndWrapsToOneAfterTheLast) {
  Start(3);  // build indices 1 to 3 are levels
  const struct {
    int level;
    int next;
    int rewardCountAfter;
  } cases[] = {{1, 2, 1}, {2, 3, 2}, {3, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Enter(c.level);
    Result().Win();
    Save().WaitForSaves();  // written off the frame
    EXPECT_EQ(Save().Store()->LoadInt("CurrentLevel", -1), c.next);
    EXPECT_EQ(Save().currentLvl, c.next);
    EXPECT_EQ(Save().rewardLvlPlayed, c.rewardCountAfter);
    EXPECT_EQ(Save().Store()->LoadInt("current_lvl", -1), c.next);  // what the next start reads
  }
}

// The level went to the store at the win and the reward only at the next pause: a kill in
// between kept the level and lost the coins.
TEST_F(ResultMasterTest, AKillRightAfterTheWinKeepsTheRewardWithTheLevel) {
  Start(3);
  Result().enemiesCount = 6;  // 6 x 7 coins by this test's rules
  Result().Win();
  ASSERT_EQ(Coins(), 42);
  KillAndStart();
  EXPECT_EQ(Save().Store()->LoadInt("CurrentLevel", -1), 2);
  EXPECT_EQ(Coins(), 42);
}

TEST_F(ResultMasterTest, AnEmptyLevelIsWonOnceTheGameStartsAndTimeEasesBackToOne) {
  Start();
  Frames(5);
  EXPECT_FALSE(Result().endOfGame);  // waiting for the first touch
  EXPECT_EQ(TextOf("Ui/Count"), "0");
  clock().SetTimeScale(0.1f);
  GameSettings::Instance()->StartGame();
  Frame();
  EXPECT_TRUE(Result().endOfGame);
  EXPECT_STREQ(Result().ResultText(), "won");
  EXPECT_EQ(Save().currentLvl, 2);
  EXPECT_EQ(TextOf("Ui/Count"), "0");
  // The half-second ease runs on the game clock, so from 0.1 it outlasts half a real second.
  Frames(33);  // 0.55 s of real time
  EXPECT_GT(clock().TimeScale(), 0.1f);
  EXPECT_LT(clock().TimeScale(), 1.0f);
  Frames(90);
  EXPECT_EQ(clock().TimeScale(), 1.0f);
  // One win per level.
  EXPECT_EQ(Save().rewardLvlPlayed, 1);
}

TEST_F(ResultMasterTest, TheLevelStartShowsTheFiveLevelRewardCount) {
  Start();
  const struct {
    int played;
    const char* text;
    bool claimShown;
  } cases[] = {
      {0, "Play 5 more levels to get your reward", false},
      {1, "Play 4 more levels to get your reward", false},
      {4, "Play 1 more level to get your reward", false},
      {5, "You can take your 5 level reward!", true},
      {7, "You can take your 5 level reward!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.played);
    Save().rewardLvlPlayed = c.played;
    Enter(1);
    EXPECT_EQ(TextOf("Ui/LevelReward"), c.text);
    EXPECT_EQ(world().FindObject("Ui/Claim") != nullptr, c.claimShown);
  }
}

TEST_F(ResultMasterTest, ClaimingPaysTheLevelRewardAndRestartsTheCount) {
  Start();
  Save().rewardLvlPlayed = 5;
  Enter(1);
  int before = Coins();
  Result().ClaimReward();
  EXPECT_EQ(Coins(), before + 11);
  EXPECT_EQ(Save().rewardLvlPlayed, 0);
  EXPECT_EQ(world().FindObject("Ui/Claim"), nullptr);  // hidden
  EXPECT_EQ(TextOf("Ui/LevelReward"), "Play 5 more levels to get your reward");
}

TEST_F(ResultMasterTest, OnlyTheFirstLossActsAndALossPaysNothing) {
  Start();
  Result().enemiesCount = 3;
  clock().SetTimeScale(0.1f);
  int before = Coins();
  Result().Lost();
  EXPECT_TRUE(Result().endOfGame);
  EXPECT_STREQ(Result().ResultText(), "lost");
  EXPECT_NE(world().FindObject("Ui/LostPanel"), nullptr);
  EXPECT_EQ(clock().TimeScale(), 1.0f);

  clock().SetTimeScale(0.5f);
  Result().Lost();
  EXPECT_EQ(clock().TimeScale(), 0.5f);  // the second call changes nothing
  clock().SetTimeScale(1.0f);
  Frames(130);
  EXPECT_EQ(Result().reward, 3.0f);  // clamp(3 - 10 x 0 alive, 0, 1000)
  EXPECT_EQ(Coins(), before);
  EXPECT_EQ(Save().currentLvl, 1);
  EXPECT_EQ(world().FindObject("Ui/WinPanel"), nullptr);
}

TEST_F(ResultMasterTest, TheCounterShowsWhoIsLeftAtALossAndNeverFlashesTheTotalAtAWin) {
  auto enemy = [](const char* name) {
    return json{{"name", name}, {"components", {{{"type", "SimpleEnemy"}}}}};
  };
  levelObjects_ = json::array({enemy("A"), enemy("B"), enemy("C")});
  Start();
  EXPECT_EQ(TextOf("Ui/Count"), "3") << "before the start: the level's total";
  // What dismissing the start panel does: the enemies come on, then the game starts.
  auto begin = [&] {
    for (const char* name : {"A", "B", "C"}) Named(name)->SetActive(true);
    GameSettings::Instance()->StartGame();
    Frame();
  };
  begin();
  ASSERT_EQ(Result().enemies.size(), 3u);

  // Two of three die, then a blow loses the level: one is left.
  Result().enemies.resize(1);
  Result().Lost();
  Frame();
  EXPECT_EQ(TextOf("Ui/Count"), "1");

  // A fresh try where the last enemy falls: the frame of the win already shows 0.
  Enter(1);
  begin();
  ASSERT_FALSE(Result().endOfGame);
  Result().enemies.clear();
  Frame();
  EXPECT_STREQ(Result().ResultText(), "won");
  EXPECT_EQ(TextOf("Ui/Count"), "0");
}

// The kill that empties the list decides the level at once and plays in slow motion for the
// designer's length of real time; only then the win comes, with its panel and its reward. The
// slow motion is a hold of the clock: the shared scale (here the aim's 0.1, then the win's ease)
// is left to its writers, and the hold's own end brings the pace back.
TEST_F(ResultMasterTest, TheLastKillPlaysInSlowMotionBeforeTheWinAndNothingLosesMeanwhile) {
  auto enemy = [](const char* name) {
    return json{{"name", name}, {"components", {{{"type", "SimpleEnemy"}}}}};
  };
  levelObjects_ = json::array({enemy("A"), enemy("B")});
  const struct {
    const char* what;
    float seconds, scale;
    float sharedScale;  // what the rest of the game left the shared scale at
  } cases[] = {
      {"the game's one second at a quarter", 1.0f, 0.25f, 1.0f},
      {"a designer's longer and slower one", 1.5f, 0.1f, 1.0f},
      {"under the aim's slow motion the lower pace wins", 0.5f, 0.25f, 0.1f},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(1);
    for (const char* name : {"A", "B"}) Named(name)->SetActive(true);
    GameSettings::Instance()->StartGame();
    Frame();
    ResultMaster& result = Result();
    ASSERT_EQ(result.enemies.size(), 2u);
    result.lastKillSeconds = c.seconds;
    result.lastKillTimeScale = c.scale;
    clock().SetTimeScale(c.sharedScale);
    const int coinsBefore = Coins();
    Named("B")->GetTransform().SetPosition({0.0f, 1.0f, 7.0f});
    result.RemoveEnemy(Named("A")->GetComponent<EnemyBehavior>());
    result.RemoveEnemy(Named("B")->GetComponent<EnemyBehavior>());
    Frame();
    EXPECT_TRUE(result.endOfGame);
    EXPECT_TRUE(result.WinPending());
    ASSERT_TRUE(result.LastKillPoint().has_value());
    EXPECT_EQ(*result.LastKillPoint(), glm::vec3(0.0f, 1.0f, 7.0f)) << "where the last one fell";
    EXPECT_EQ(TextOf("Ui/Count"), "0");
    result.LoseTo(LossCause::Shot);  // a bullet already on its way
    const double start = clock().RealTime();
    int frames = 0;
    while (result.WinPending() && frames < 400) {
      const double game = clock().GameTime();
      Frame();
      ++frames;
      if (!result.WinPending()) break;
      EXPECT_NEAR(clock().GameTime() - game, std::min(c.scale, c.sharedScale) / 60.0, 1e-6)
          << "frame " << frames;
      EXPECT_FLOAT_EQ(clock().TimeScale(), c.sharedScale) << "the shared scale is left alone";
      EXPECT_STREQ(result.ResultText(), "playing");
      EXPECT_FALSE(world().FindObject("Ui/WinPanel")) << "the panel waits, frame " << frames;
      EXPECT_EQ(Coins(), coinsBefore);
    }
    EXPECT_NEAR(clock().RealTime() - start, c.seconds, 0.5 / 60.0);
    EXPECT_STREQ(result.ResultText(), "won");
    EXPECT_EQ(world().FindObject("Ui/LostPanel"), nullptr) << "nothing lost meanwhile";
    EXPECT_NE(world().FindObject("Ui/WinPanel"), nullptr);
    EXPECT_GT(Coins(), coinsBefore);
    EXPECT_FALSE(result.LastKillPoint().has_value());
    // The win's own ease takes the shared scale to 1; the hold is over by itself.
    Frames(130);
    EXPECT_FLOAT_EQ(clock().EffectiveTimeScale(), 1.0f);
  }
}

// A designer who wants the panel at once sets no slow motion.
TEST_F(ResultMasterTest, WithoutALastKillSlowMotionTheWinComesInTheKillsFrame) {
  levelObjects_ = json::array({json{{"name", "A"}, {"components", {{{"type", "SimpleEnemy"}}}}}});
  Start();
  Named("A")->SetActive(true);
  GameSettings::Instance()->StartGame();
  Frame();
  Result().lastKillSeconds = 0.0f;
  Result().RemoveEnemy(Named("A")->GetComponent<EnemyBehavior>());
  Frame();
  EXPECT_STREQ(Result().ResultText(), "won");
  EXPECT_FALSE(Result().WinPending());
  EXPECT_FALSE(clock().Holding());
}

// The loss figure takes 10 for each enemy still standing from the level's count, down to 0.
TEST_F(ResultMasterTest, TheLossFigureCountsTheEnemiesStillAlive) {
  auto enemy = [](const char* name) {
    return json{{"name", name}, {"components", {{{"type", "SimpleEnemy"}}}}};
  };
  levelObjects_ = json::array({enemy("A"), enemy("B"), enemy("C")});
  const struct {
    int count;
    size_t alive;
    float figure;
  } cases[] = {{25, 2, 5.0f}, {25, 0, 25.0f}, {25, 3, 0.0f}, {3, 1, 0.0f}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " enemies, " + std::to_string(c.alive) + " alive");
    Enter(1);
    for (const char* name : {"A", "B", "C"}) Named(name)->SetActive(true);
    GameSettings::Instance()->StartGame();
    Frame();
    ASSERT_EQ(Result().enemies.size(), 3u);
    Result().enemiesCount = c.count;
    Result().enemies.resize(c.alive);
    Result().Lost();
    Frames(130);  // the figure counts up over 2 s
    EXPECT_EQ(Result().reward, c.figure);
  }
}

TEST_F(ResultMasterTest, ALossAfterTheWinChangesNothing) {
  Start();
  Result().Win();
  Result().Lost();
  EXPECT_TRUE(Result().endOfGame);
  EXPECT_STREQ(Result().ResultText(), "won");
  EXPECT_EQ(world().FindObject("Ui/LostPanel"), nullptr);
}

TEST_F(ResultMasterTest, PanelButtonsLoadTheNextLevelOrTheSameAgain) {
  Start();
  Enter(2);
  Result().Win();
  ASSERT_EQ(Save().currentLvl, 3);
  Result().RetryLevel();
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 2);
  Frame();
  Result().NextLevel();
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 3);
}

}  // namespace
}  // namespace game::testing
