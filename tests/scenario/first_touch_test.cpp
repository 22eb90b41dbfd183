// The first touch of every level: a press on the start panel, a hold past the cut's wind-up,
// and the release, which is also the level's first slash.

#include <cmath>

#include "game/flow/game_settings.h"
#include "game/player/player_input.h"
#include "game_run.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace scenario {
namespace {

// The written values, as the clock holds them.
std::vector<float> Values(const std::vector<json>& events) {
  std::vector<float> out;
  for (const json& e : events) out.push_back(e["value"].get<float>());
  return out;
}

class FirstTouch : public ::testing::TestWithParam<int> {};

TEST_P(FirstTouch, PressHoldReleaseSlowsTimeWhileHeldStartsOnReleaseAndDashesToTheAimEnd) {
  const int level = GetParam();
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = level});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitForLevel(level));
  game::PlayerInput* player = run.Player();
  game::GameSettings* settings = run.Settings();
  engine::Clock& clock = run.App().GetClock();
  ASSERT_TRUE(player && settings && run.Stick());

  // The level's creation set the time scale to 1; nothing else has written it.
  std::vector<json> creation = run.Events("timeScale");
  ASSERT_FALSE(creation.empty());
  EXPECT_EQ(creation.back()["value"], 1.0);
  EXPECT_FALSE(settings->gameStarted);
  const int64_t beforePress = run.FrameCount();

  // Press on "Starter" and drag up and back, away from the level's targets.
  const glm::vec2 deflection{-0.3f, 0.6f};
  run.PressAndAim(GameRun::StarterPoint(), deflection);
  EXPECT_FALSE(settings->gameStarted);
  EXPECT_NEAR(glm::distance(run.Stick()->InputVector(), deflection), 0.0f, 1e-3f);

  // Held past the wind-up's pause event: 0.1 from then on while the finger stays down.
  ASSERT_TRUE(run.RunUntil([&] { return clock.TimeScale() == 0.1f; }, 60));
  for (int i = 0; i < 30; ++i) {
    run.Frame();
    ASSERT_FLOAT_EQ(clock.TimeScale(), 0.1f) << "held frame " << i;
  }
  EXPECT_FALSE(settings->gameStarted);
  EXPECT_EQ(Values(run.EventsSince("timeScale", beforePress)), std::vector<float>{0.1f});

  // The aim end of the last held frame: the stick's reading times the line's length.
  const glm::vec3 p = player->GetTransform().Position();
  const glm::vec2 stick = run.Stick()->InputVector();
  const glm::vec3 aimEnd(p.x, p.y + stick.y * player->lineLength,
                         p.z + stick.x * player->lineLength);
  EXPECT_NEAR(glm::distance(player->joystickPoint, aimEnd), 0.0f, 1e-3f);
  // The aim line shows from the hero to the aim end while the finger is down.
  ASSERT_NE(player->line.Get(), nullptr);
  EXPECT_TRUE(player->line->Enabled() && player->line->GetObject().ActiveInHierarchy());
  // It is drawn at the height the cut plane passes.
  const glm::vec3 lift(0.0f, run.CutPlaneOffset().y, 0.0f);
  EXPECT_NEAR(glm::distance(player->line->WorldPosition(0), p + lift), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(player->line->WorldPosition(1), aimEnd + lift), 0.0f, 1e-3f);

  // Release: time back to 1 and the game started, both in this frame.
  run.Release();
  const int64_t releaseFrame = run.FrameCount();
  EXPECT_TRUE(settings->gameStarted);
  std::vector<json> writes = run.EventsSince("timeScale", beforePress);
  ASSERT_EQ(Values(writes), (std::vector<float>{0.1f, 1.0f}));
  EXPECT_EQ(writes.back()["frame"], releaseFrame);
  EXPECT_TRUE(player->inputReleased);
  EXPECT_FALSE(player->line->Enabled());
  ASSERT_NE(run.HeroBody(), nullptr);
  EXPECT_TRUE(run.HeroBody()->isKinematic);

  // The 0.2 s dash stays in the plane x = startX and ends on the aim end.
  // Game time: a cut on the way holds the game nearly still for a few frames (hit-stop).
  ASSERT_TRUE(run.RunUntil([&] { return player->canCut; }, 60));
  int dashFrames = 0;
  const double dashStart = run.App().GetClock().GameTime();
  while (player->canCut && dashFrames < 60) {
    EXPECT_NEAR(player->GetTransform().Position().x, player->startX, 1e-4f);
    run.Frame();
    ++dashFrames;
  }
  EXPECT_NEAR(run.App().GetClock().GameTime() - dashStart, 0.2, 1.5 * kFrame);
  const glm::vec3 end = player->GetTransform().Position();
  EXPECT_NEAR(end.x, player->startX, 1e-4f);
  EXPECT_NEAR(end.y, player->joystickPoint.y, 1e-3f);
  EXPECT_NEAR(end.z, player->joystickPoint.z, 1e-3f);
  EXPECT_FALSE(run.HeroBody()->isKinematic);
  EXPECT_FALSE(player->inputReleased);
  EXPECT_EQ(Values(run.EventsSince("timeScale", releaseFrame)), std::vector<float>{});
}

// The knob once vanished from the second swipe on, and the first release never reached the
// stick, so a later tap dashed along the first swipe.
TEST(StickAcrossSwipes, TheKnobShowsOnEveryDragAndEveryReleaseZeroesTheStick) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitForLevel(1));
  engine::ui::Joystick* stick = run.Stick();
  ASSERT_TRUE(stick && stick->handle);
  auto* knob = stick->handle->GetObject().GetComponent<engine::ui::Image>();
  ASSERT_NE(knob, nullptr);
  auto knobShown = [&] { return knob->Enabled() && knob->GetObject().ActiveInHierarchy(); };
  // Drawn only while a finger is down: idle, its ring sat over the ground under the hero.
  auto* view = stick->GetObject().GetComponent<engine::ui::CanvasGroup>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->alpha, 0.0f);

  // Straight up: the hero lands where it took off, and the level goes on.
  const glm::vec2 up{0.0f, 0.5f};
  const glm::vec2 elsewhere = GameRun::StarterPoint() + glm::vec2(-60.0f, -120.0f);
  for (int swipe = 0; swipe < 3; ++swipe) {
    SCOPED_TRACE(swipe);
    run.PressAndAim(swipe == 0 ? GameRun::StarterPoint() : elsewhere, up);
    EXPECT_NEAR(glm::distance(stick->InputVector(), up), 0.0f, 1e-3f);
    EXPECT_TRUE(knobShown());
    EXPECT_GT(glm::length(stick->handle->anchoredPosition), 1.0f) << "the knob follows the drag";
    EXPECT_EQ(view->alpha, 1.0f);
    run.Release();
    EXPECT_EQ(stick->InputVector(), glm::vec2(0.0f));
    EXPECT_TRUE(knobShown());
    ASSERT_TRUE(run.WaitUntilReady());
    EXPECT_EQ(view->alpha, 0.0f);
  }

  // A tap aims at the hero itself.
  game::PlayerInput* player = run.Player();
  run.Down(elsewhere);
  EXPECT_EQ(stick->InputVector(), glm::vec2(0.0f));
  EXPECT_NEAR(glm::distance(player->joystickPoint, player->GetTransform().Position()), 0.0f, 1e-3f);
  run.Release();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FirstTouch, ::testing::Values(1, 2, 3),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace scenario
