// The rank meter in a running level: bands, drain by rank, the slow-motion burst on entering
// "A" and its end on the real clock, and the jumps that skip it.

#include "game/rank/rank_master.h"

#include <string>
#include <vector>

#include "game/flow/result_master.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/flow/flow_fixture.h"

namespace game::testing {
namespace {

/// Counts the physics steps the frame loop runs, so drains can be checked per step.
class StepCounter : public engine::Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class RankMasterTest : public FlowFixture {
 protected:
  void SetUp() override {
    // This test's own points, so its bands are reached by the cuts it names.
    WriteRules(
        {{"rankPoints",
          {{"Sliceable", 20}, {"Enemy", 25}, {"Boss", 200}, {"Bullet", 100}, {"Chest", 80}}}});
    StartApp(1);
    Frame();  // the start scene's loader goes to level 1
    ASSERT_EQ(scenes().ActiveBuildIndex(), 1);
    Frame();  // the level's first frame
  }
  RankMaster& Rank() { return *RankMaster::Instance(); }
  void Cut(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) Rank().RankPowerUp(tag);
  }
  std::string Letter() { return Rank().shortText->text; }
  std::string Praise() { return Rank().longText->text; }
  engine::ParticleSystem& Nova() { return *Named("Nova")->GetComponent<engine::ParticleSystem>(); }
  void RunRealSeconds(double seconds) {
    double until = clock().RealTime() + seconds;
    while (clock().RealTime() + 1e-6 < until) Frame();
  }
};

TEST(RankBands, LowerBoundsBelongToTheBand) {
  const struct {
    float points;
    int rank;
  } cases[] = {{-0.5f, 0},  {9.99f, 0},   {10.0f, 1},  {99.99f, 1},  {100.0f, 2}, {199.99f, 2},
               {200.0f, 3}, {299.99f, 3}, {300.0f, 4}, {399.99f, 4}, {400.0f, 5}, {5000.0f, 5}};
  for (const auto& c : cases) EXPECT_EQ(RankMaster::RankForPoints(c.points), c.rank) << c.points;
}

TEST_F(RankMasterTest, CutsShowTheLetterAndPraiseOfTheBandReached) {
  const struct {
    std::vector<std::string> tags;
    int rank;
    const char* letter;
    const char* praise;
  } cases[] = {
      {{"Sliceable"}, 1, "D", "Delicious Slice"},                       // 20
      {{"Enemy", "Enemy", "Enemy", "Enemy"}, 2, "C", "Chaotic Slice"},  // exactly 100
      {{"Boss"}, 3, "B", "Beautiful Slice"},                            // exactly 200
      {{"Bullet", "Boss"}, 4, "A", "Awesome Slice"},                    // exactly 300
      {{"Boss", "Boss"}, 5, "S", "Sophisticated Slice"},                // exactly 400
      {{"Chest", "Chest", "Chest"}, 3, "B", "Beautiful Slice"},         // 240
      {{"Zero"}, 0, "", ""},
      {{"Player"}, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    LoadLevel(1);
    Frame();
    Cut(c.tags);
    EXPECT_EQ(Rank().currentRank, c.rank);
    EXPECT_EQ(Letter(), c.letter);
    EXPECT_EQ(Praise(), c.praise);
    EXPECT_TRUE(Rank().longTextFlag);
  }
}

TEST_F(RankMasterTest, PointsDrainFivePerSecondOfGameTimePerRank) {
  const struct {
    std::vector<std::string> tags;
    int rank;
  } cases[] = {
      {{"Sliceable", "Sliceable"}, 1},       // 40
      {{"Bullet", "Sliceable"}, 2},          // 120
      {{"Boss", "Enemy", "Enemy"}, 3},       // 250
      {{"Boss", "Bullet", "Sliceable"}, 4},  // 320, in slow motion
      {{"Boss", "Boss", "Bullet"}, 5},       // 500
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rank);
    LoadLevel(1);
    Frame();
    Rank().smoothing = 1000.0f;  // the smoothed points follow at once
    Cut(c.tags);
    ASSERT_EQ(Rank().currentRank, c.rank);
    auto* counter = world().CreateObject("Counter").AddComponent<StepCounter>();
    float before = Rank().TargetRankPoints();
    Frames(30);
    ASSERT_GT(counter->steps, 0);
    float expected = static_cast<float>(counter->steps) * engine::Clock::kFixedStep * 5.0f * c.rank;
    EXPECT_NEAR(before - Rank().TargetRankPoints(), expected, 1e-3f);
    EXPECT_EQ(Rank().currentRank, c.rank);
  }
}

TEST_F(RankMasterTest, NoPointsNoDrain) {
  Frames(30);
  EXPECT_EQ(Rank().TargetRankPoints(), 0.0f);
  EXPECT_EQ(Rank().currentRank, 0);
}

TEST_F(RankMasterTest, EnteringAThroughACutGivesOneRealSecondOfSlowMotion) {
  Rank().smoothing = 1000.0f;
  Cut({"Boss", "Enemy", "Enemy", "Sliceable", "Sliceable"});  // 290
  ASSERT_EQ(Letter(), "B");
  EXPECT_EQ(clock().TimeScale(), 1.0f);
  EXPECT_FALSE(Nova().GetObject().ActiveSelf());  // switched off on the first frame

  Cut({"Sliceable"});  // 310
  EXPECT_EQ(Letter(), "A");
  EXPECT_EQ(clock().TimeScale(), 0.1f);
  EXPECT_TRUE(Nova().GetObject().ActiveSelf());
  EXPECT_TRUE(Nova().IsPlaying());
  EXPECT_TRUE(world().FindObject("Sparks")->GetComponent<engine::ParticleSystem>()->IsPlaying());
  EXPECT_EQ(HapticCount(engine::HapticKind::Success), 1);

  double gameStart = clock().GameTime();
  RunRealSeconds(0.9);
  EXPECT_EQ(clock().TimeScale(), 0.1f);
  RunRealSeconds(0.15);
  EXPECT_EQ(clock().TimeScale(), 1.0f);
  // The end came on the real clock: barely a tenth of that second passed in game time.
  EXPECT_LT(clock().GameTime() - gameStart, 0.3);
  EXPECT_EQ(Rank().currentRank, 4);
}

TEST_F(RankMasterTest, JumpingStraightToSGivesNoSlowMotion) {
  Rank().smoothing = 1000.0f;
  Cut({"Boss", "Enemy", "Enemy"});  // 250
  Cut({"Boss"});                    // 450
  EXPECT_EQ(Letter(), "S");
  EXPECT_EQ(Rank().currentRank, 5);
  EXPECT_EQ(clock().TimeScale(), 1.0f);
  EXPECT_FALSE(Nova().GetObject().ActiveSelf());
  EXPECT_EQ(HapticCount(engine::HapticKind::Success), 0);
  RunRealSeconds(1.2);
  EXPECT_EQ(clock().TimeScale(), 1.0f);
  EXPECT_EQ(Rank().currentRank, 5);  // 400 and more keeps the rank it has
}

TEST_F(RankMasterTest, DroppingBackIntoAGivesNoSlowMotion) {
  Rank().smoothing = 1000.0f;
  Cut({"Boss", "Boss", "Enemy"});  // 425: "S"
  ASSERT_EQ(Rank().currentRank, 5);
  while (Rank().TargetRankPoints() >= 400.0f) Frame();
  Frame();
  EXPECT_EQ(Rank().currentRank, 4);
  EXPECT_EQ(Letter(), "A");
  EXPECT_EQ(clock().TimeScale(), 1.0f);
  EXPECT_EQ(HapticCount(engine::HapticKind::Success), 0);
}

TEST_F(RankMasterTest, AJumpPastTheSmoothedPointsShowsRankZeroAndStopsTheDrain) {
  Rank().smoothing = 1.0f;
  Cut({"Boss", "Boss"});  // 400 while the smoothed points are still 0
  ASSERT_EQ(Letter(), "S");
  Frames(60);
  EXPECT_EQ(Rank().currentRank, 0);
  EXPECT_EQ(Letter(), "");
  EXPECT_EQ(Praise(), "");
  EXPECT_EQ(Rank().TargetRankPoints(), 400.0f);  // rank 0 does not drain
  // The fill within rank 0 is (points + 100) / 100: shown full.
  EXPECT_FLOAT_EQ(world().FindObject("Ui/Fill")->GetComponent<engine::ui::Image>()->fillAmount,
                  5.0f);
}

TEST_F(RankMasterTest, ACutWorthNothingBelowTenPointsFadesTheLetterOut) {
  Rank().smoothing = 1000.0f;
  Cut({"Sliceable"});  // 20: "D"
  for (int i = 0; i < 600 && Rank().TargetRankPoints() >= 9.0f; ++i) Frame();
  ASSERT_LT(Rank().TargetRankPoints(), 10.0f);
  ASSERT_TRUE(Rank().rankLabelFlag);

  Cut({"Zero"});
  EXPECT_EQ(Rank().currentRank, 0);
  EXPECT_FALSE(Rank().rankLabelFlag);
  engine::ui::Text& letter = *Rank().shortText;
  EXPECT_TRUE(letter.GetObject().ActiveSelf());  // fading first
  RunRealSeconds(0.6);
  EXPECT_FALSE(letter.GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(letter.GetTransform().LocalScale().x, 2.0f);
}

TEST_F(RankMasterTest, TheDrainStopsWhenTheLevelEnds) {
  Rank().smoothing = 1000.0f;
  Cut({"Boss"});
  ResultMaster::Instance()->Lost();
  float before = Rank().TargetRankPoints();
  Frames(30);
  EXPECT_EQ(Rank().TargetRankPoints(), before);
}

}  // namespace
}  // namespace game::testing
