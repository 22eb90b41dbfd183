// The first touch of a level: press on "Starter", hold, release. The same touch is the first
// slash, and its release starts the game.

#include "hero_fixture.h"

namespace game::testing {
namespace {

using FirstTouchTest = HeroFixture;

TEST_F(FirstTouchTest, CreationCountsActiveEnemiesSwitchesThemOffAndResetsTheTimeScale) {
  EXPECT_EQ(result->enemiesCount, 1);
  ASSERT_EQ(settings->enemies.size(), 1u);
  EXPECT_FALSE(enemy->ActiveSelf());
  EXPECT_FALSE(settings->gameStarted);

  // A start made while every enemy is already off counts none and switches none on later.
  clock.SetTimeScale(0.3f);
  timeScaleWrites.clear();
  GameSettings* again = world.CreateObject("AnotherStart").AddComponent<GameSettings>();
  EXPECT_TRUE(again->enemies.empty());
  EXPECT_EQ(result->enemiesCount, 0);
  EXPECT_EQ(timeScaleWrites, std::vector<float>{1.0f});
  again->startScreen = startPanel;
  again->HideCanvasGroup();
  EXPECT_FALSE(enemy->ActiveSelf());
}

TEST_F(FirstTouchTest, PressHoldReleaseRunsTheTimeScaleOneThenSlowThenOneAndStartsOnRelease) {
  Frames(2);
  ASSERT_EQ(timeScaleWrites, std::vector<float>{1.0f});  // from the level's creation
  EXPECT_FALSE(line->Enabled());

  // Press on "Starter": the stick jumps under the finger, the start screen goes, enemies come on,
  // and the aim handling sees the press in the same frame.
  Down(kStarterPoint);
  EXPECT_EQ(stick->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenPosition(),
            kStarterPoint);
  EXPECT_FALSE(startGroup->blocksRaycasts);
  EXPECT_TRUE(enemy->ActiveSelf());
  EXPECT_TRUE(line->Enabled());
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 2.0f);
  EXPECT_TRUE(Logged("Orvel: (270.00, 300.00)"));
  EXPECT_TRUE(Logged("Begin of mouse input"));
  EXPECT_FALSE(settings->gameStarted);
  EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f);

  // Drag up and to the right: full deflection along (0.6, 0.8). Before the start the aim
  // handling runs before the stick is dragged, so the line shows it from the next frame.
  Move(kStarterPoint + glm::vec2(60.0f, 80.0f));
  EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
  EXPECT_NEAR(stick->Vertical(), 0.8f, 1e-5f);
  EXPECT_TRUE(Logged("Orvel: (330.00, 380.00)"));
  Frame();
  const glm::vec3 p = hero->GetTransform().Position();
  EXPECT_NEAR(glm::distance(line->GetPosition(1), p + glm::vec3(0.0f, 0.8f, 0.6f) * kLineLength),
              0.0f, 1e-4f);

  // Hold: the cut clip reaches its pause event (0.25 s of clip at speed 2) and freezes in slow
  // motion; the game has still not started.
  int framesToPause = 0;
  while (clock.TimeScale() == 1.0f && framesToPause < 60) {
    EXPECT_FALSE(settings->gameStarted);
    Frame();
    ++framesToPause;
  }
  EXPECT_LE(framesToPause, 12);  // 0.125 s of game time plus the crossfade into the clip
  EXPECT_EQ(timeScaleWrites, (std::vector<float>{1.0f, 0.1f}));
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 0.0f);
  EXPECT_TRUE(animator->IsInState("Cut") || animator->InTransition());

  for (int i = 0; i < 90; ++i) {
    Frame();
    ASSERT_FLOAT_EQ(clock.TimeScale(), 0.1f) << "frame " << i << " of the hold";
    ASSERT_FALSE(settings->gameStarted);
    ASSERT_FALSE(player->canCut);
  }

  // Release: the aim line hides, time returns to 1, the dash is armed, and the game starts in
  // this same frame.
  Up(kStarterPoint + glm::vec2(60.0f, 80.0f));
  EXPECT_TRUE(settings->gameStarted);
  EXPECT_EQ(timeScaleWrites, (std::vector<float>{1.0f, 0.1f, 1.0f}));
  EXPECT_FALSE(line->Enabled());
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 1.0f);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_TRUE(player->inputReleased);
  EXPECT_FALSE(player->canDraw);
  EXPECT_FALSE(spinZone->GetObject().ActiveSelf());
  EXPECT_TRUE(Logged("Anim Speed: 1"));
  ASSERT_EQ(result->enemies.size(), 1u);  // the living list, taken now that the enemy is on
  EXPECT_EQ(result->enemies[0]->GetObject().name, "Enemy");

  // From here the controller runs by itself: nothing writes the time scale again.
  Frames(60);
  EXPECT_EQ(timeScaleWrites, (std::vector<float>{1.0f, 0.1f, 1.0f}));
  EXPECT_EQ(CountLogged("Anim Speed: 1"), 1);
}

TEST_F(FirstTouchTest, AReleaseBeforeThePauseEventGivesNoSlowMotion) {
  Frames(2);
  Down(kStarterPoint);
  Frame();
  Up(kStarterPoint);
  EXPECT_TRUE(settings->gameStarted);
  Frames(60);  // the clip runs on through its pause event at the release speed
  EXPECT_EQ(timeScaleWrites, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 1.0f);
}

// The start panel hands the release to the aim handling before the hero's own step runs: that
// step must not count the release's frame into the cool-down, as no other release frame does.
TEST_F(FirstTouchTest, TheCoolDownCountsFromTheFrameAfterTheFirstReleaseAsAfterAnyOther) {
  Frames(2);
  Down(kStarterPoint);
  Frame();
  input.PointerUp(kStarterPoint);  // in a frame of its own length
  Frame();
  ASSERT_TRUE(settings->gameStarted);
  ASSERT_FALSE(player->canDraw);
  EXPECT_EQ(player->timer, 0.0f);
  while (!player->canDraw) Frame();
  Frames(30);  // the dash in place is long over

  Down(kStarterPoint);
  Frame();
  input.PointerUp(kStarterPoint);  // in a frame of its own length
  Frame();
  ASSERT_FALSE(player->canDraw);
  EXPECT_EQ(player->timer, 0.0f);
}

TEST_F(FirstTouchTest, APressOffTheStarterAimsButNeitherDismissesNorStarts) {
  Frames(2);
  const glm::vec3 stickBefore = stick->GetTransform().Position();
  Down(kPanelPoint);
  EXPECT_TRUE(line->Enabled());  // the aim handling runs before the start whatever is pressed
  EXPECT_TRUE(startGroup->blocksRaycasts);
  EXPECT_FALSE(enemy->ActiveSelf());
  EXPECT_EQ(stick->GetTransform().Position(), stickBefore);
  EXPECT_FALSE(Logged("Orvel: (270.00, 900.00)"));

  Up(kPanelPoint);
  EXPECT_FALSE(line->Enabled());
  EXPECT_FALSE(settings->gameStarted);
  EXPECT_TRUE(startGroup->blocksRaycasts);

  // The start screen still works afterwards.
  Frames(3);
  Down(kStarterPoint);
  Up(kStarterPoint);
  EXPECT_TRUE(settings->gameStarted);
}

TEST_F(FirstTouchTest, StartCallsAfterTheStartChangeNothing) {
  Frames(2);
  Down(kStarterPoint);
  Up(kStarterPoint);
  ASSERT_TRUE(settings->gameStarted);

  enemy->SetActive(false);  // as if it had died and gone
  startGroup->blocksRaycasts = true;
  settings->HideCanvasGroup();
  EXPECT_FALSE(enemy->ActiveSelf());
  EXPECT_TRUE(startGroup->blocksRaycasts);

  settings->StartGame();
  EXPECT_TRUE(settings->gameStarted);
  EXPECT_EQ(result->enemies.size(), 1u);  // the list taken at the start stays
}

}  // namespace
}  // namespace game::testing
