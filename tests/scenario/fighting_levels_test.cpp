// The levels with melee and ranged enemies: a player who only starts the level and then stands
// still loses it to a strike or a bullet, which the loss names, and the built-in player cuts a
// bullet in its way.
// (Each is also won by --autoplay: autoplay_test.cpp.)

#include <algorithm>

#include "game/enemies/bullet_behavior.h"
#include "game/enemies/ranged_enemy.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace scenario {
namespace {

/// Every level with an enemy that strikes or shoots, read from the content.
std::vector<int> FightingLevels() {
  std::vector<int> out = LevelsHolding("templates/melee_enemy.json");
  for (int level : LevelsHolding("templates/ranged_enemy.json"))
    if (std::find(out.begin(), out.end(), level) == out.end()) out.push_back(level);
  std::sort(out.begin(), out.end());
  return out;
}

class StandingStill : public ::testing::TestWithParam<int> {};

TEST_P(StandingStill, LosesTheLevel) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = GetParam()});
  ASSERT_TRUE(run.WaitForLevel(GetParam()));
  run.Down(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  ASSERT_TRUE(run.Settings()->gameStarted);
  game::ResultMaster* result = run.Result();
  ASSERT_TRUE(run.RunUntil([&] { return result->endOfGame; }, 60 * 15))
      << "nothing reached the hero";

  EXPECT_STREQ(result->ResultText(), "lost");
  EXPECT_FALSE(result->enemies.empty());
  // The panel and the report name the blow, and the screen flashes with it.
  const std::vector<json> lost = run.Events("lost");
  ASSERT_EQ(lost.size(), 1u);
  const std::string cause = lost[0]["cause"];
  EXPECT_TRUE(cause == "shot" || cause == "struck") << cause;
  ASSERT_NE(result->lostTitle.Get(), nullptr);
  EXPECT_EQ(result->lostTitle->text, cause == "shot" ? "SHOT DOWN" : "CUT DOWN");
  ASSERT_NE(result->hitFlash.Get(), nullptr);
  EXPECT_GT(result->hitFlash->alpha, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(FightingLevels, StandingStill, ::testing::ValuesIn(FightingLevels()),
                         [](const auto& p) { return LevelTestName(p.param); });

TEST(AutoplayThreats, CutsABulletThatComesAtTheHero) {
  const int level = LevelNamed("Crossfire");  // three gunners, nothing else
  ASSERT_GT(level, 0);
  TempDir dir;
  GameRun run({.save = dir.File("save.db"),
               .level = level,
               .autoplay = true,
               .logLevel = engine::LogLevel::Debug});
  ASSERT_TRUE(run.WaitForLevel(level));
  ASSERT_TRUE(run.RunUntil([&] { return run.Settings()->gameStarted; }, 120));
  ASSERT_TRUE(run.WaitUntilReady());

  // A bullet from the level's own template, fired at the hero from just out of reach.
  std::vector<game::RangedEnemy*> gunners = run.App().GetWorld().FindAll<game::RangedEnemy>();
  ASSERT_FALSE(gunners.empty());
  game::BulletBehavior* prefab = gunners.front()->bulletPrefab.Get();
  ASSERT_NE(prefab, nullptr);
  const glm::vec3 hero = run.Hero()->GetTransform().Position();
  game::BulletBehavior* bullet = run.App().GetWorld().Instantiate(
      *prefab, hero + glm::vec3(0, 1.2f, 5.5f), glm::quat(1, 0, 0, 0));
  bullet->targetPosition = hero;
  bullet->targetForward = {0, 0, -1};
  engine::Ref<engine::Object> root = &bullet->GetObject();
  const std::string name = bullet->GetObject().name;

  game::ResultMaster* result = run.Result();
  run.RunUntil([&] { return !root || result->endOfGame; }, 120);
  EXPECT_FALSE(root) << "the bullet was never cut";
  EXPECT_TRUE(run.Logged("HitName: " + name));
  EXPECT_STRNE(result->ResultText(), "lost");
}

}  // namespace
}  // namespace scenario
