// The death zone ends a real level once: the loss shows, credits nothing, and whatever comes
// after it (the zone again, an enemy's strike, every enemy gone) changes nothing.

#include <algorithm>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/enemies/enemy_behavior.h"
#include "game/enemies/trigger_death.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game_run.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/save/save_store.h"
#include "platform/time/clock.h"

namespace scenario {
namespace {

/// Drops the hero from just above the zone's top face.
void DropOnto(GameRun& run, const engine::Object& zone) {
  const engine::Transform& t = zone.GetTransform();
  const glm::vec3 top = t.Position() + glm::vec3(0.0f, 0.5f * t.LocalScale().y, 0.0f);
  engine::Rigidbody* body = run.HeroBody();
  ASSERT_NE(body, nullptr);
  body->SetKinematic(false);
  body->SetVelocity(glm::vec3(0.0f));
  run.Hero()->GetTransform().SetPosition(top + glm::vec3(0.0f, 0.3f, 0.0f));
}

TEST(DeathZone, LosesTheLevelOnceAndALaterStrikeOrWinChangesNothing) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::ResultMaster* result = run.Result();
  game::SaveManager* save = run.Save();
  ASSERT_TRUE(result && save && save->Inventory);

  // A tap on the start panel starts the level with a slash in place.
  run.Down(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  ASSERT_TRUE(run.Settings()->gameStarted);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_FALSE(result->endOfGame);

  std::vector<game::TriggerDeath*> zones = run.App().GetWorld().FindAll<game::TriggerDeath>();
  ASSERT_FALSE(zones.empty()) << "level 1 has no death zone";
  engine::Object& zone = zones.front()->GetObject();
  const int enemiesCount = result->enemiesCount;
  const size_t living = result->enemies.size();
  const int coins = save->Inventory->coins;
  const int level = save->currentLvl;

  DropOnto(run, zone);
  ASSERT_TRUE(run.RunUntil([&] { return result->endOfGame; }, 120))
      << "the zone never took the hero";
  EXPECT_STREQ(result->ResultText(), "lost");
  ASSERT_EQ(run.Events("lost").size(), 1u);
  EXPECT_EQ(run.Events("lost")[0]["cause"], "fell");
  ASSERT_NE(result->lostTitle.Get(), nullptr);
  EXPECT_EQ(result->lostTitle->text, "YOU FELL");
  EXPECT_FLOAT_EQ(run.App().GetClock().TimeScale(), 1.0f);
  run.Frames(130);  // the loss figure counts over 2 s
  EXPECT_FLOAT_EQ(result->reward, static_cast<float>(std::clamp(
                                      enemiesCount - 10 * static_cast<int>(living), 0, 1000)));

  // What would end a running level, one after the other.
  DropOnto(run, zone);
  run.Frames(60);
  result->LoseTo(game::LossCause::Struck);  // an enemy's strike
  for (game::EnemyBehavior* enemy : run.App().GetWorld().FindAll<game::EnemyBehavior>())
    enemy->KillBoy();
  EXPECT_TRUE(result->enemies.empty());
  run.Frames(30);

  EXPECT_TRUE(result->endOfGame);
  EXPECT_STREQ(result->ResultText(), "lost");
  EXPECT_EQ(run.Events("lost").size(), 1u);
  EXPECT_TRUE(run.Events("win").empty());
  EXPECT_EQ(save->Inventory->coins, coins);
  EXPECT_EQ(save->currentLvl, level);
  EXPECT_FALSE(save->Store()->HasKey("CurrentLevel"));
}

TEST(LevelEnd, AFingerPressedJustBeforeALossLeavesTimeAtFullSpeed) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::ResultMaster* result = run.Result();
  engine::Clock& clock = run.App().GetClock();
  ASSERT_TRUE(result);
  run.Down(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  ASSERT_TRUE(run.WaitUntilReady());

  // Pressed a frame before an enemy's strike: the wind-up reaches its pause after the loss.
  run.Down(GameRun::StarterPoint());
  run.Frame();
  result->Lost();
  for (int i = 0; i < 60; ++i) {
    run.Frame();
    ASSERT_FLOAT_EQ(clock.TimeScale(), 1.0f) << "frame " << i << " after the loss";
  }
}

TEST(LevelStart, APressAndReleaseInOneFrameDashesInPlace) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  ASSERT_TRUE(player);
  const glm::vec3 start = player->GetTransform().Position();

  // Both between two frames: the frame sees the press and the release, and no held frame.
  run.App().GetInput().PointerDown(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  ASSERT_TRUE(run.WaitForDashEnd());
  const glm::vec3 at = player->GetTransform().Position();
  EXPECT_NEAR(at.z, start.z, 0.05f) << "the tap dashed the hero to z " << at.z;
  EXPECT_NEAR(at.y, start.y, 0.05f);
}

}  // namespace
}  // namespace scenario
