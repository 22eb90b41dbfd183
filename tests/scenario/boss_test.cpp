// The boss on the real boss levels: hit points lost per cut, the lethal cut, the staged death
// and its slow motion, the strikes, and the win and its reward.

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/enemies/boss_behavior.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/rules/game_rules.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/clock.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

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

/// Build indices of the levels that hold a boss, read from the content itself.
std::vector<int> BossLevels() { return LevelsHolding("templates/boss.json"); }

class BossLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<int> levels = BossLevels();
    ASSERT_GE(levels.size(), 2u) << "at least two boss levels";
    run_ = std::make_unique<GameRun>(RunConfig{
        .save = dir_.File("save.db"), .level = levels[0], .logLevel = engine::LogLevel::Debug});
    ASSERT_TRUE(run_->WaitForLevel(levels[0]));
    boss_ = run_->App().GetWorld().FindFirstExact<game::BossBehavior>();
    ASSERT_NE(boss_, nullptr);
    result_ = run_->Result();
    ASSERT_TRUE(result_ && result_->bossLevel);
    // Held still by the test, not by physics, so distances are exact.
    run_->HeroBody()->SetKinematic(true);
    FaceBoss();
  }
  void TearDown() override { run_.reset(); }

  engine::Clock& Clock() { return run_->App().GetClock(); }
  glm::vec3 BossAt() const { return boss_->GetTransform().Position(); }
  /// The hero `dz` from the boss along the level (negative: on the boss's left) and `dy` up.
  void PlaceHero(float dz, float dy = 0.0f) {
    run_->Hero()->GetTransform().SetPosition(BossAt() + glm::vec3(0.0f, dy, dz));
  }
  void FaceBoss() {
    const float yaw = BossAt().z >= run_->Hero()->GetTransform().Position().z ? 0.0f : 180.0f;
    run_->Hero()->GetTransform().SetRotation(engine::QuatFromEuler({0.0f, yaw, 0.0f}));
  }
  /// One cut: the hero stands just before the boss and its slicer runs for one frame; the
  /// cut's hit-stop (a few frames of real time) runs out before the next cut.
  void Cut() {
    PlaceHero(-1.0f);
    FaceBoss();
    game::PlayerInput* player = run_->Player();
    player->canCut = true;
    run_->Frame();
    player->canCut = false;
    for (int frame = 0; frame < 30 && Clock().Holding(); ++frame) run_->Frame();
  }
  bool Dying() const { return std::abs(run_->App().GetClock().TimeScale() - 0.2f) < 1e-6f; }
  size_t Killed() const {
    size_t n = 0;
    for (const json& e : run_->Events("log"))
      if (e["text"] == "Killed: " + boss_->GetObject().name) ++n;
    return n;
  }
  engine::anim::Animator& Animator() {
    return *boss_->GetObject().GetComponent<engine::anim::Animator>();
  }

  TempDir dir_;
  std::unique_ptr<GameRun> run_;
  game::BossBehavior* boss_ = nullptr;
  game::ResultMaster* result_ = nullptr;
};

TEST_F(BossLevel, EachCutTakesTenHitPointsAndOnlyTheCutAfterTheyAreGoneKills) {
  struct Case {
    int health;
    int lethalCut;
  };
  for (const Case c : {Case{30, 4}, Case{25, 4}, Case{0, 1}}) {
    SCOPED_TRACE("health " + std::to_string(c.health));
    boss_->health = c.health;
    for (int cut = 1; cut < c.lethalCut; ++cut) {
      Cut();
      EXPECT_EQ(boss_->health, c.health - 10 * cut);
      EXPECT_FALSE(Dying()) << "cut " << cut;
    }
    const size_t parts = boss_->bossParts.size();
    Cut();
    EXPECT_TRUE(Dying());
    EXPECT_TRUE(boss_->controlable) << "dead only at the end of the slow motion";
    EXPECT_EQ(boss_->bossParts.size(), parts + 2) << "the lethal cut splits the body in two";
    // The next case starts from a living boss again.
    run_.reset();
    SetUp();
  }
}

TEST_F(BossLevel, ABossWithNoHitPointsNeverStrikesButStillClosesIn) {
  boss_->health = 0;
  PlaceHero(-7.0f);  // inside the detection radius, outside close range
  run_->Frame();
  const float start = std::abs(BossAt().z - run_->Hero()->GetTransform().Position().z);
  EXPECT_TRUE(Animator().GetBool("Walk"));
  ASSERT_TRUE(run_->RunUntil([&] { return boss_->InCloseCombat(); }, 600)) << "never closed in";
  EXPECT_LT(std::abs(BossAt().z - run_->Hero()->GetTransform().Position().z), start);
  run_->Frames(300);  // longer than a wait and a strike
  EXPECT_TRUE(boss_->PendingStrikes().empty());
  EXPECT_FALSE(result_->endOfGame);
  Cut();
  EXPECT_TRUE(Dying());
}

TEST_F(BossLevel, TheWinComesAtTheEndOfTheSlowMotionAndTheBodyFliesApart) {
  boss_->health = 0;
  const std::vector<engine::Ref<engine::Object>> designerParts(boss_->bossParts.begin(),
                                                               boss_->bossParts.end());
  ASSERT_GE(designerParts.size(), 4u) << "armour to blow apart";
  engine::Object& model = boss_->GetTransform().Child(0)->GetObject();
  ASSERT_TRUE(boss_->bossWaypoint);
  EXPECT_TRUE(MarkerShown(*boss_->bossWaypoint));
  Cut();
  const double cutAt = Clock().RealTime();
  ASSERT_TRUE(Dying());
  EXPECT_FALSE(model.ActiveSelf());
  EXPECT_FALSE(result_->endOfGame) << "not at the lethal cut";
  run_->Frames(15);  // a physics step comes every sixth frame at 0.2
  for (const auto& part : boss_->bossParts) {
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->ActiveSelf());
    auto* body = part->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
  }
  for (const auto& part : designerParts)
    EXPECT_GT(glm::length(part->GetComponent<engine::Rigidbody>()->Velocity()), 1.0f)
        << part->name << " was not blown away";

  ASSERT_TRUE(run_->RunUntil([&] { return result_->endOfGame; }, 300));
  // 0.5 s of game time at 0.2 is 2.5 s of real time.
  EXPECT_NEAR(Clock().RealTime() - cutAt, 2.5, 2.5 * kFrame);
  EXPECT_STREQ(result_->ResultText(), "won");
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
  EXPECT_FALSE(boss_->controlable);
  EXPECT_EQ(boss_->GetObject().tag, "Untagged");
  EXPECT_EQ(Killed(), 1u);
  EXPECT_FALSE(MarkerShown(*boss_->bossWaypoint)) << "the marker or its distance over the win";
}

TEST_F(BossLevel, InCloseRangeTheBossWaitsTwoSecondsOfGameTimeBeforeItAttacks) {
  PlaceHero(-1.5f);  // close range, in reach
  FaceBoss();
  ASSERT_TRUE(run_->RunUntil([&] { return boss_->InCloseCombat(); }, 300));
  // The routine started in this frame's update: the wait counts from this frame's game time.
  const double start = Clock().GameTime();
  Clock().SetTimeScale(0.5f);  // game time, not real time
  ASSERT_TRUE(run_->RunUntil([&] { return !boss_->PendingStrikes().empty(); }, 600));
  EXPECT_NEAR(Clock().GameTime() - start, 2.0, 0.5 * kFrame + 1e-6);
}

TEST_F(BossLevel, AStrikeDueBeforeTheLethalCutStillLandsAndLosesTheLevel) {
  boss_->health = 10;
  PlaceHero(-1.5f);  // close range, in reach
  FaceBoss();
  ASSERT_TRUE(run_->RunUntil([&] { return !boss_->PendingStrikes().empty(); }, 300));
  const double due = boss_->PendingStrikes().front().dueRealTime;
  EXPECT_NEAR(due - Clock().RealTime(), 1.5, 1e-6);
  Cut();
  Cut();  // lethal: slow motion, but the strike keeps real time
  ASSERT_TRUE(Dying());
  PlaceHero(-1.5f);
  ASSERT_TRUE(run_->RunUntil([&] { return result_->endOfGame; }, 200));
  EXPECT_NEAR(Clock().RealTime(), due, 1.5 * kFrame);
  EXPECT_STREQ(result_->ResultText(), "lost");
  run_->Frames(200);  // past the end of the slow motion
  EXPECT_STREQ(result_->ResultText(), "lost");
  EXPECT_TRUE(run_->Events("win").empty());
}

TEST_F(BossLevel, ASecondCutInTheSlowMotionStartsAnotherDeathAndTimeEndsAtFullSpeed) {
  boss_->health = 0;
  Cut();
  run_->Frames(60);
  ASSERT_TRUE(Dying());
  // The ragdoll has taken the boss's capsule away, so the second cut comes the slicer's way.
  boss_->TakeDamage(game::BossBehavior::kDamagePerCut);
  ASSERT_TRUE(run_->RunUntil([&] { return Killed() == 2; }, 400));
  run_->Frames(40);  // the win's own ease to full speed
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 1.0f);
  EXPECT_EQ(run_->Events("win").size(), 1u);
}

TEST_F(BossLevel, TheBossChasesAndStrikesBeforeTheFirstTouch) {
  ASSERT_FALSE(run_->Settings()->gameStarted);
  PlaceHero(-8.0f);
  FaceBoss();
  const float start = std::abs(BossAt().z - run_->Hero()->GetTransform().Position().z);
  ASSERT_TRUE(run_->RunUntil([&] { return result_->endOfGame; }, 900)) << "never struck";
  EXPECT_LT(std::abs(BossAt().z - run_->Hero()->GetTransform().Position().z), start);
  EXPECT_STREQ(result_->ResultText(), "lost");
  ASSERT_EQ(run_->Events("lost").size(), 1u);
  EXPECT_EQ(run_->Events("lost")[0]["cause"], "boss");
  EXPECT_FALSE(run_->Settings()->gameStarted);
}

TEST_F(BossLevel, CloseRangeAndTheHeightToleranceEndAtTheirEdges) {
  const float quarter = boss_->CloseRange();
  ASSERT_FLOAT_EQ(quarter, 12.0f * 0.25f) << "the level's boss radius changed";
  struct Case {
    const char* what;
    float dz, dy;
    bool walk, stopped, combat;
  };
  const Case cases[] = {
      {"a height difference of exactly 1.25 holds", -6.0f, 1.25f, false, true, false},
      {"just under 1.25 chases", -6.0f, 1.24f, true, false, false},
      {"exactly a quarter of the radius is out of close range", -quarter, 0.0f, true, false, false},
      {"just inside it starts close combat", -quarter + 0.01f, 0.0f, false, true, true},
  };
  engine::NavAgent* agent = boss_->_navMeshAgent.Get();
  ASSERT_NE(agent, nullptr);
  const glm::vec3 stand(0.0f, 0.0f, 5.0f);  // exact figures, so the edges are exact too
  for (const Case& c : cases) {
    boss_->GetTransform().SetPosition(stand);
    PlaceHero(c.dz, c.dy);
    run_->Frame();
    EXPECT_EQ(Animator().GetBool("Walk"), c.walk) << c.what;
    EXPECT_EQ(agent->IsStopped(), c.stopped) << c.what;
    EXPECT_EQ(boss_->InCloseCombat(), c.combat) << c.what;
  }
}

TEST_F(BossLevel, TheHealthBarFollowsTheHitPoints) {
  game::ResultMaster& result = *result_;
  engine::ui::Slider* bar = run_->App().GetWorld().FindFirst<engine::ui::Slider>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->maxValue, static_cast<float>(boss_->health));
  EXPECT_FLOAT_EQ(bar->Value(), bar->maxValue);
  const int start = boss_->health;
  Cut();
  Cut();
  EXPECT_EQ(boss_->health, start - 20);
  run_->Frames(30);  // the bar moves up to 100 per second
  EXPECT_FLOAT_EQ(bar->Value(), static_cast<float>(start - 20));
  EXPECT_FALSE(result.endOfGame);
}

TEST_F(BossLevel, TheLethalCutEmptiesTheBarScoresTheBossAndItsBodyHalvesFallApart) {
  engine::ui::Slider* bar = run_->App().GetWorld().FindFirst<engine::ui::Slider>();
  ASSERT_NE(bar, nullptr);
  game::RankMaster* rank = run_->Rank();
  // In one dash: the cut that uses the last hit points up, and the lethal one.
  boss_->health = 10;
  Cut();
  ASSERT_EQ(boss_->health, 0);
  const float points = rank->TargetRankPoints();
  const size_t parts = boss_->bossParts.size();
  Cut();
  ASSERT_TRUE(Dying());
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f) << "the bar at the lethal hit";
  EXPECT_GE(rank->TargetRankPoints() - points, game::Rules().PointsFor("Boss"))
      << "the boss's own rank points";

  ASSERT_EQ(boss_->bossParts.size(), parts + 2);
  std::vector<engine::Ref<engine::Object>> halves(boss_->bossParts.begin() + parts,
                                                  boss_->bossParts.end());
  std::vector<glm::vec3> start;
  for (const auto& half : halves) start.push_back(half->GetTransform().Position());
  const float apart = glm::distance(start[0], start[1]);
  ASSERT_TRUE(run_->RunUntil([&] { return result_->endOfGame; }, 300));
  run_->Frames(60);
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f) << "the bar over the win";
  for (size_t i = 0; i < halves.size(); ++i) {
    ASSERT_TRUE(halves[i]);
    EXPECT_GT(glm::distance(halves[i]->GetTransform().Position(), start[i]), 0.5f)
        << "half " << i << " stayed standing";
  }
  EXPECT_GT(
      glm::distance(halves[0]->GetTransform().Position(), halves[1]->GetTransform().Position()),
      apart + 0.3f)
      << "the halves stayed together";
}

TEST_F(BossLevel, ABossLevelWonAtRankSPaysTheRankAndTheBoss) {
  // The meter climbs to "A" first (its slow-motion burst must be over before the boss's own),
  // then past 400 to "S".
  game::RankMaster* rank = run_->Rank();
  rank->RankPowerUp("Boss");
  rank->RankPowerUp("Bullet");
  run_->Frames(90);
  rank->RankPowerUp("Boss");
  rank->RankPowerUp("Boss");
  run_->Frame();
  ASSERT_EQ(rank->currentRank, 5);
  ASSERT_EQ(result_->enemiesCount, 0);
  boss_->health = 0;
  Cut();
  ASSERT_TRUE(run_->RunUntil([&] { return result_->endOfGame; }, 300));
  std::vector<json> wins = run_->Events("win");
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0]["rank"], 5);
  EXPECT_EQ(wins[0]["reward"], game::Rules().WinReward(0, 5, false, 0, true));
}

// The boss's hit points are set for a cut box checked 60 times a second. At 30 or 10 frames a
// second the same dash through it takes as many, give or take a tick at either end.
TEST(BossDash, ADashThroughTheBossTakesAsManyHitPointsAtAnyFrameRate) {
  const int level = BossLevels().front();
  std::vector<int> taken;
  for (int fps : {60, 30, 10}) {
    SCOPED_TRACE(std::to_string(fps) + " frames per second");
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = level, .frameTime = 1.0f / fps});
    ASSERT_TRUE(run.WaitForLevel(level));
    game::BossBehavior* boss = run.App().GetWorld().FindFirstExact<game::BossBehavior>();
    ASSERT_NE(boss, nullptr);
    constexpr int kHealth = 10000;
    boss->health = kHealth;
    // Three units before the boss on its platform, facing it; a full level dash goes through.
    run.Hero()->GetTransform().SetPosition(boss->GetTransform().Position() +
                                           glm::vec3(0.0f, 0.0f, -3.0f));
    run.Frame();
    run.PressAndAim(GameRun::StarterPoint(), {1.0f, 0.0f});
    run.Release();
    ASSERT_TRUE(run.WaitForDashEnd());
    EXPECT_FALSE(run.Result()->endOfGame);
    taken.push_back(kHealth - boss->health);
  }
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_GE(taken[0], 30) << "the dash hardly touched the boss";
  EXPECT_NEAR(taken[1], taken[0], 20);
  EXPECT_NEAR(taken[2], taken[0], 20);
}

// A dash in place beside the boss keeps its box on the boss for the whole 0.2 s dash: one cut
// for each sixtieth of a second after the strike, at any frame rate.
TEST(BossDash, ADashInPlaceOnTheBossTakesTwelveCutsAtAnyFrameRate) {
  const int level = BossLevels().front();
  for (int fps : {60, 120, 30, 20, 10}) {
    SCOPED_TRACE(std::to_string(fps) + " frames per second");
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = level, .frameTime = 1.0f / fps});
    ASSERT_TRUE(run.WaitForLevel(level));
    game::BossBehavior* boss = run.App().GetWorld().FindFirstExact<game::BossBehavior>();
    ASSERT_NE(boss, nullptr);
    constexpr int kHealth = 10000;
    boss->health = kHealth;
    run.HeroBody()->SetKinematic(true);
    run.Hero()->GetTransform().SetPosition(boss->GetTransform().Position() +
                                           glm::vec3(0.0f, 0.0f, -1.0f));
    run.Frame();
    run.PressAndAim(GameRun::StarterPoint(), {0.0f, 0.0f});
    run.Release();
    ASSERT_TRUE(run.WaitForDashEnd());
    EXPECT_EQ((kHealth - boss->health) / game::BossBehavior::kDamagePerCut, 12);
  }
}

// A frame's cut finds the hero where the frame before left it, so at 60 frames a second a
// 0.2 s dash cuts 12 times, from its start up to a frame before its end. The same four dashes
// take those cuts at every frame rate.
TEST(BossDash, EachDashTakesTheCutsOfItsFramesAtSixtyFramesASecondAndAsManyAtAnyRate) {
  const int level = BossLevels().front();
  const struct {
    const char* name;
    float from;  // the hero's start along the level, from the boss [wu]
    int cuts;
  } cases[] = {
      {"starts on it", 0.0f, 2},
      {"ends on it", -5.875f, 7},
      {"passes through it", -4.0f, 6},
      {"starts on it and passes through", -0.75f, 3},
  };
  for (const auto& c : cases)
    for (int fps : {60, 10, 20, 30, 120}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(fps) + " frames per second");
      TempDir dir;
      GameRun run({.save = dir.File("save.db"), .level = level, .frameTime = 1.0f / fps});
      ASSERT_TRUE(run.WaitForLevel(level));
      game::BossBehavior* boss = run.App().GetWorld().FindFirstExact<game::BossBehavior>();
      ASSERT_NE(boss, nullptr);
      // Held where it stands and as it stands, so each dash meets it the same way.
      boss->SetEnabled(false);
      if (auto* agent = boss->GetObject().GetComponent<engine::NavAgent>())
        agent->SetEnabled(false);
      boss->GetObject().GetComponent<engine::anim::Animator>()->SetSpeed(0.0f);
      constexpr int kHealth = 10000;
      boss->health = kHealth;
      run.HeroBody()->SetKinematic(true);
      run.Hero()->GetTransform().SetPosition(boss->GetTransform().Position() +
                                             glm::vec3(0.0f, 0.0f, c.from));
      run.Frame();
      // A full stick along the level: the dash runs the whole line.
      run.PressAndAim(GameRun::StarterPoint(), {1.0f, 0.0f});
      run.Release();
      ASSERT_TRUE(run.WaitForDashEnd());
      EXPECT_EQ((kHealth - boss->health) / game::BossBehavior::kDamagePerCut, c.cuts);
    }
}

}  // namespace
}  // namespace scenario
