// What a player reads on every cut of a real level, and the last kill seen: the hit-stop holds
// the game under the aim's slow motion and the pause without fighting either, the blade's
// streak follows the dash and drains after it, the cut faces glow, and the kill that wins the
// level plays in slow motion on screen before the win panel.

#include "game/slicing/cut_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy_behavior.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/camera_zoom.h"
#include "game/player/player_input.h"
#include "game/slicing/cap_flash.h"
#include "game/ui/pause_menu.h"
#include "game_run.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/screen.h"
#include "platform/render/trail_renderer.h"
#include "platform/time/clock.h"

namespace scenario {
namespace {

constexpr float kOvershoot = 1.5f;  // [wu] past the target's middle
const glm::vec3 kBodyMiddle(0.0f, 0.9f, 0.0f);

/// The enemy nearest the hero; before the start panel goes they are switched off, and the
/// start panel's list holds them.
engine::Object* NearestEnemy(GameRun& run) {
  const glm::vec3 hero = run.Hero()->GetTransform().Position();
  engine::Object* best = nullptr;
  for (const auto& e : run.Settings()->enemies) {
    engine::Object* o = e ? &e->GetObject() : nullptr;
    if (o && (!best || glm::distance(o->GetTransform().Position(), hero) <
                           glm::distance(best->GetTransform().Position(), hero)))
      best = o;
  }
  return best;
}

game::CutFeedback& Feedback(GameRun& run) {
  auto* feedback = run.Hero()->GetComponent<game::CutFeedback>();
  EXPECT_NE(feedback, nullptr) << "the hero template has no CutFeedback";
  return *feedback;
}

TEST(CutFeedback, ADashCutHoldsTheGameLightsTheFacesAndItsStreakDrainsAfterIt) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  ASSERT_TRUE(player && player->bladeTrail);
  engine::TrailRenderer& trail = *player->bladeTrail;
  auto* streak = trail.GetObject().GetComponent<engine::LineRenderer>();
  ASSERT_NE(streak, nullptr);
  const game::CutFeedback& feedback = Feedback(run);
  engine::Clock& clock = run.App().GetClock();
  run.Frames(2);  // the level's first frames start everything
  EXPECT_EQ(streak->PositionCount(), 0) << "no streak before a dash";

  engine::Object* enemy = NearestEnemy(run);
  ASSERT_NE(enemy, nullptr);
  run.PressAndAim(GameRun::StarterPoint(),
                  run.DeflectionToward(enemy->GetTransform().Position() + kBodyMiddle, kOvershoot));
  run.Release();
  ASSERT_TRUE(run.RunUntil([&] { return player->canCut; }, 60));

  // Frame by frame through the dash: the streak runs back from the blade along the dash.
  const int64_t strike = run.FrameCount();
  int longest = 0;
  int64_t stopFrame = -1;
  while (player->canCut && run.FrameCount() < strike + 120) {
    run.Frame();
    longest = std::max(longest, streak->PositionCount());
    // (The dash's last frame ends the streak's sampling before its late update.)
    if (player->canCut && streak->PositionCount() >= 2) {
      EXPECT_EQ(streak->GetPosition(0), trail.GetTransform().Position()) << "the head is the blade";
    }
    if (stopFrame < 0 && feedback.HitStops() > 0) {
      stopFrame = run.FrameCount();
      EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f) << "the dash's shared scale stays as it was";
      EXPECT_FLOAT_EQ(clock.EffectiveTimeScale(), feedback.hitStopTimeScale);
      // The new halves glow.
      bool glowing = false;
      for (engine::Object* half : run.Tagged("LevelNumber"))
        glowing = glowing || half->GetComponent<game::CapFlash>() != nullptr;
      EXPECT_TRUE(glowing) << "no cut face glows";
    }
  }
  EXPECT_GE(longest, 3) << "the streak never followed the dash";
  ASSERT_GE(stopFrame, 0) << "the dash cut nothing";
  const std::vector<json> holds = run.EventsSince("timeHold", strike - 1);
  ASSERT_FALSE(holds.empty());
  EXPECT_FLOAT_EQ(holds.front()["scale"].get<float>(), feedback.hitStopTimeScale);
  EXPECT_FLOAT_EQ(holds.front()["seconds"].get<float>(), feedback.hitStopSeconds);
  EXPECT_EQ(holds.front()["frame"], stopFrame);

  // Once the dash is over the streak drains within its own time of the game clock.
  const double ended = clock.GameTime();
  ASSERT_TRUE(run.RunUntil([&] { return streak->PositionCount() == 0; }, 120));
  EXPECT_LE(clock.GameTime() - ended, trail.time + 2 * kFrame);
}

// The aim's slow motion (0.1 while the wind-up is held) and the pause panel (0) are writes of the
// shared scale; a hit-stop inside either is a hold under it, so both come back as they were.
TEST(CutFeedback, AHitStopNeverFightsTheAimsSlowMotionOrThePause) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  engine::Clock& clock = run.App().GetClock();
  game::CutFeedback& feedback = Feedback(run);
  engine::Object* target = NearestEnemy(run);
  ASSERT_NE(target, nullptr);

  // Held aim: the wind-up's pause slows the game to 0.1.
  run.PressAndAim(GameRun::StarterPoint(), {0.5f, 0.0f});
  ASSERT_TRUE(run.RunUntil([&] { return clock.TimeScale() < 0.5f; }, 60));
  const float aim = clock.TimeScale();
  feedback.BeginDash();
  feedback.OnCut(*target, "Enemy");
  ASSERT_TRUE(clock.Holding());
  int held = 0;
  while (clock.Holding() && held < 30) {
    run.Frame();
    ++held;
    EXPECT_FLOAT_EQ(clock.TimeScale(), aim) << "the aim's scale is never written over";
  }
  EXPECT_NEAR(held, feedback.hitStopSeconds / kFrame, 1.0);
  const double before = clock.GameTime();
  run.Frame();
  EXPECT_NEAR(clock.GameTime() - before, aim * kFrame, 1e-6) << "the aim goes on at its pace";
  run.Release();
  ASSERT_TRUE(run.RunUntil([&] { return clock.TimeScale() == 1.0f; }, 60));

  // A pause inside a stop, and a resume after it: the game goes on at full speed.
  run.Frame();
  feedback.BeginDash();
  feedback.OnCut(*target, "Enemy");
  ASSERT_TRUE(clock.Holding());
  game::PauseMenu* menu = run.App().GetWorld().FindFirst<game::PauseMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Pause();
  ASSERT_TRUE(menu->Paused());
  run.Frames(30);
  EXPECT_FALSE(clock.Holding()) << "the stop ran out in the pause";
  menu->Resume();
  const double resumed = clock.GameTime();
  run.Frame();
  EXPECT_NEAR(clock.GameTime() - resumed, kFrame, 1e-6);
}

// The last enemy's kill plays at the designer's pace for the designer's length, with the camera
// keeping it on screen; the win panel and its event come at its end.
TEST(LastKill, TheWinningKillPlaysInSlowMotionOnScreenBeforeTheWinPanel) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1, .autoplay = true});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::ResultMaster* result = run.Result();
  ASSERT_NE(result, nullptr);
  engine::Clock& clock = run.App().GetClock();
  ASSERT_TRUE(run.RunUntil([&] { return result->WinPending(); }, 1200)) << "never won";
  ASSERT_TRUE(result->LastKillPoint().has_value());
  const glm::vec3 kill = *result->LastKillPoint();
  const double start = clock.RealTime();
  const int64_t startFrame = run.FrameCount();
  ASSERT_NE(result->winPanel.Get(), nullptr);
  glm::vec3 onScreen(0.0f);
  while (result->WinPending() && run.FrameCount() < startFrame + 600) {
    const double game = clock.GameTime();
    EXPECT_FALSE(result->winPanel->ActiveSelf()) << "the panel covers the kill";
    run.Frame();
    if (!result->WinPending()) break;
    EXPECT_NEAR(clock.GameTime() - game,
                std::min(result->lastKillTimeScale, clock.TimeScale()) * kFrame, 1e-6);
    if (engine::Camera* camera = engine::Camera::Main())
      onScreen = camera->WorldToScreenPoint(kill);
  }
  EXPECT_NEAR(clock.RealTime() - start, result->lastKillSeconds, 1.5 * kFrame);
  EXPECT_STREQ(result->ResultText(), "won");
  EXPECT_TRUE(result->winPanel->ActiveSelf());
  // Where the camera had the kill at the end of its slow motion: on screen, clear of the edges.
  const float w = static_cast<float>(engine::screen::Width());
  const float h = static_cast<float>(engine::screen::Height());
  EXPECT_GT(onScreen.x, 0.1f * w);
  EXPECT_LT(onScreen.x, 0.9f * w);
  EXPECT_GT(onScreen.y, 0.1f * h);
  EXPECT_LT(onScreen.y, 0.9f * h);
  EXPECT_GT(onScreen.z, 0.0f) << "in front of the camera";
  // The follow camera has panned from the hero toward the kill, framing both.
  auto* zoom = run.Hero()->GetComponent<game::CameraZoom>();
  ASSERT_TRUE(zoom && zoom->cm_Virtual);
  const float apart = kill.z - run.Hero()->GetTransform().Position().z;
  ASSERT_GT(std::abs(apart), 1.0f) << "a kill this close shows nothing of the framing";
  EXPECT_GT(zoom->cm_Virtual->pan.z * apart, 0.25f * apart * apart)
      << "pan " << zoom->cm_Virtual->pan.z;

  const std::vector<json> kills = run.Events("lastKill");
  const std::vector<json> wins = run.Events("win");
  ASSERT_EQ(kills.size(), 1u);
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_NEAR(wins[0]["realTime"].get<double>() - kills[0]["realTime"].get<double>(),
              result->lastKillSeconds, 1.5 * kFrame);
}

}  // namespace
}  // namespace scenario
