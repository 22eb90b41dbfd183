// The rank meter of a real level scene, fed the tags of cut objects: the band edges, the drain
// per rank, the slow-motion burst on entering "A" and its end in real time, and "S" reached
// straight from "B" without one.

#include "game/rank/rank_master.h"
#include "game/rules/game_rules.h"
#include "game_run.h"
#include "platform/core/object.h"
#include "platform/device/haptics.h"
#include "platform/device/null_haptics.h"
#include "platform/time/clock.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

class RankOnLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = std::make_unique<GameRun>(RunConfig{.save = dir_.File("save.db"), .level = 1});
    ASSERT_TRUE(run_->WaitForLevel(1));
    rank_ = run_->Rank();
    ASSERT_NE(rank_, nullptr);
    ASSERT_NE(rank_->shortText.Get(), nullptr);
  }
  void TearDown() override { run_.reset(); }

  void Cut(std::initializer_list<const char*> tags) {
    for (const char* tag : tags) rank_->RankPowerUp(tag);
  }
  std::string Letter() { return rank_->shortText->text; }
  engine::Clock& Clock() { return run_->App().GetClock(); }

  TempDir dir_;
  std::unique_ptr<GameRun> run_;
  game::RankMaster* rank_ = nullptr;
};

struct BandCase {
  std::vector<const char*> tags;
  int rank;
  const char* letter;
};

TEST_F(RankOnLevel, TheBandEdgesGiveTheirLetters) {
  // Each case adds to the points of the ones before it, all within one frame: no drain. With
  // the game's rules these cuts land on the edges of the bands.
  const BandCase cases[] = {
      {{"Zero"}, 0, ""},
      {{"Sliceable"}, 1, "D"},
      {{"Chest"}, 2, "C"},  // the lower edge belongs to the band
      {{"Enemy", "Enemy", "Enemy"}, 2, "C"},
      {{"Enemy"}, 3, "B"},
      {{"Bullet"}, 4, "A"},
      {{"Enemy", "Enemy", "Enemy"}, 4, "A"},
      {{"Enemy"}, 5, "S"},
      {{"Boss"}, 5, "S"},
  };
  float points = 0.0f;
  for (const BandCase& c : cases) {
    for (const char* tag : c.tags) {
      rank_->RankPowerUp(tag);
      points += game::Rules().PointsFor(tag);
    }
    EXPECT_FLOAT_EQ(rank_->TargetRankPoints(), points);
    EXPECT_EQ(rank_->currentRank, c.rank) << points << " points";
    if (c.rank > 0) {
      EXPECT_EQ(Letter(), c.letter) << points << " points";
    }
  }
}

struct DrainCase {
  std::vector<const char*> tags;
  int rank;
};

TEST_F(RankOnLevel, PointsDrainByFivePerSecondOfGameTimePerRank) {
  const DrainCase cases[] = {
      // On top of a first cut of a prop.
      {{"Enemy", "Enemy"}, 1},         {{"Bullet"}, 2},
      {{"Boss", "Enemy"}, 3},          {{"Boss", "Bullet"}, 4},  // with the burst's slow motion
      {{"Boss", "Boss", "Bullet"}, 5},
  };
  for (const DrainCase& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank));
    run_.reset();  // a fresh level for each case
    SetUp();
    // The smoothed points must be past 10 before a jump to "S", or the next decay step reads
    // them as rank 0.
    rank_->RankPowerUp("Sliceable");
    ASSERT_TRUE(run_->RunUntil([&] { return rank_->rankPoints >= 10.0f; }, 30));
    for (const char* tag : c.tags) rank_->RankPowerUp(tag);
    run_->Frame();
    ASSERT_EQ(rank_->currentRank, c.rank);
    const float points = rank_->TargetRankPoints();
    const double gameTime = Clock().GameTime();
    run_->Frames(90);
    ASSERT_EQ(rank_->currentRank, c.rank);
    const float drained = points - rank_->TargetRankPoints();
    const float expected = static_cast<float>(5.0 * c.rank * (Clock().GameTime() - gameTime));
    // Within one physics step of drain.
    EXPECT_NEAR(drained, expected, 0.1f * c.rank + 1e-3f);
    EXPECT_GT(drained, 0.0f);
  }
}

TEST_F(RankOnLevel, AJumpToSFromNothingReadsAsRankZeroAtTheNextStepAndStopsTheDrain) {
  Cut({"Boss", "Boss"});
  EXPECT_EQ(rank_->currentRank, 5);
  run_->Frames(30);
  EXPECT_EQ(rank_->currentRank, 0);
  EXPECT_FLOAT_EQ(rank_->TargetRankPoints(), 2 * game::Rules().PointsFor("Boss"));
}

TEST_F(RankOnLevel, EnteringAGivesOneRealSecondOfSlowMotion) {
  Cut({"Boss", "Enemy", "Enemy", "Enemy"});  // "B"
  run_->Frame();
  ASSERT_EQ(rank_->currentRank, 3);
  ASSERT_NE(rank_->nova.Get(), nullptr);
  EXPECT_FALSE(rank_->nova->GetObject().ActiveSelf());
  const int pulses = run_->Haptics().Count(engine::HapticKind::Success);

  Cut({"Sliceable", "Sliceable"});  // "A"
  ASSERT_EQ(rank_->currentRank, 4);
  EXPECT_EQ(Letter(), "A");
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f);
  EXPECT_TRUE(rank_->nova->GetObject().ActiveSelf());
  EXPECT_EQ(run_->Haptics().Count(engine::HapticKind::Success), pulses + 1);

  const double realStart = Clock().RealTime();
  const double gameStart = Clock().GameTime();
  ASSERT_TRUE(
      run_->RunUntil([&] { return Clock().RealTime() >= realStart + 1.0 - 1.5 * kFrame; }, 90));
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f);
  ASSERT_TRUE(run_->RunUntil([&] { return Clock().TimeScale() == 1.0f; }, 3));
  EXPECT_NEAR(Clock().RealTime() - realStart, 1.0, 1.5 * kFrame);
  EXPECT_NEAR(Clock().GameTime() - gameStart, 0.1, 2.0 * kFrame);
}

TEST_F(RankOnLevel, StraightFromBToSHasNoSlowMotion) {
  Cut({"Boss", "Enemy"});  // "B"
  run_->Frames(3);
  ASSERT_EQ(rank_->currentRank, 3);
  const int64_t frame = run_->FrameCount();
  const int pulses = run_->Haptics().Count(engine::HapticKind::Success);

  Cut({"Boss"});  // about 425
  EXPECT_EQ(rank_->currentRank, 5);
  EXPECT_EQ(Letter(), "S");
  run_->Frames(10);
  EXPECT_TRUE(run_->EventsSince("timeScale", frame).empty());
  EXPECT_FALSE(rank_->nova->GetObject().ActiveSelf());
  EXPECT_EQ(run_->Haptics().Count(engine::HapticKind::Success), pulses);
}

}  // namespace
}  // namespace scenario
