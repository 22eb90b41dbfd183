// The game start: enemies counted and held off at creation, the first press on the "Starter"
// element dismisses the start screen and switches them on, and its release starts the game.

#include "game/flow/game_settings.h"

#include <string>
#include <vector>

#include "game/enemies/simple_enemy.h"
#include "game/flow/result_master.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/log_capture.h"

namespace game::testing {
namespace {

// Drives the start of a level through simulated touches. SetUp writes one level holding three
// enemies, a joystick screen and a start panel, then runs the app until that level is active. The
// tests press, move and release at fixed screen points, and read the outcome from the GameSettings
// and ResultMaster singletons, the objects' own active flags and the captured log.
class GameSettingsTest : public FlowFixture {
 protected:
  void SetUp() override {
    auto enemy = [](const char* name, bool active) {
      return json{{"name", name}, {"active", active}, {"components", {{{"type", "SimpleEnemy"}}}}};
    };
    // Enemy C starts inactive, so a count of 2 rather than 3 shows that only active enemies are
    // counted.
    levelObjects_ =
        json::array({enemy("Enemy A", true),
                     enemy("Enemy B", true),
                     enemy("Enemy C", false),
                     {{"name", "Stick"}, {"components", {{{"type", "JoystickScreen"}}}}}});
    // The start panel with a "Starter" button in its lower half; the rest of the screen is free.
    levelUi_ = json::array(
        {{{"name", "StartPanel"},
          {"components",
           {{{"type", "RectTransform"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}}}},
            {{"type", "CanvasGroup"}},
            {{"type", "PanelAnimator"}, {"fields", {{"animationType", 2}}}}}},
          {"children",
           {{{"name", "Starter"},
             {"tag", "Starter"},
             {"components",
              {{{"type", "RectTransform"},
                {"fields",
                 {{"anchorMin", {0.5, 0.25}},
                  {"anchorMax", {0.5, 0.25}},
                  {"sizeDelta", {300, 200}}}}},
               {{"type", "Image"}}}}}}}}});
    levelSettings_ = {{"startScreen", {{"ref", "Ui/StartPanel"}}},
                      {"_joystickScreen", {{"ref", "Stick"}}}};
    // StartApp writes the scene files from the level fields, so they must all be filled before
    // this call.
    StartApp(1);
    // The app starts in scene 0; this frame lets the loader move on to level 1, and the next one
    // runs the level itself.
    Frame();
    ASSERT_EQ(scenes().ActiveBuildIndex(), 1);
    Frame();
  }

  GameSettings& Settings() { return *GameSettings::Instance(); }
  // Named also finds inactive objects, which the held-off enemies need; a name not in the scene
  // would be a null dereference.
  bool Active(const char* name) { return Named(name)->ActiveSelf(); }
  bool Blocking() {
    return Named("StartPanel")->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts;
  }
  void Press(glm::vec2 p) { s().Down(p); }
  void Release(glm::vec2 p) { s().Up(p); }
  size_t Logged(const std::string& prefix) const {
    size_t n = 0;
    // rfind at position 0 matches only the start of a line, so a bare prefix counts every such
    // line and one with coordinates counts a single position.
    for (const std::string& line : debugLog_.lines) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // The button's anchors, 0.5 and 0.25 of a 540 x 1170 screen, put it around (270, 292.5).
  const glm::vec2 kOnStarter{270.0f, 292.0f};
  const glm::vec2 kElsewhere{270.0f, 1000.0f};
  kestrune::testing::LogCapture debugLog_;  // inside the fixture's own capture
};

TEST_F(GameSettingsTest, TheLevelCountsItsActiveEnemiesAndHoldsThemOff) {
  EXPECT_EQ(ResultMaster::Instance()->enemiesCount, 2);
  EXPECT_FALSE(Active("Enemy A"));
  EXPECT_FALSE(Active("Enemy B"));
  EXPECT_FALSE(Active("Enemy C"));
  // The count is known from creation, but the list stays empty until the enemies come on.
  EXPECT_TRUE(ResultMaster::Instance()->enemies.empty());
  EXPECT_FALSE(Settings().gameStarted);
}

TEST_F(GameSettingsTest, APressBesideTheStarterStartsNothing) {
  Press(kElsewhere);
  Release(kElsewhere);
  EXPECT_TRUE(Blocking());
  EXPECT_FALSE(Active("Enemy A"));
  EXPECT_FALSE(Settings().gameStarted);
  EXPECT_EQ(Logged("Orvel: "), 0u);
}

TEST_F(GameSettingsTest, TheFirstTouchOnTheStarterDismissesAndItsReleaseStarts) {
  Press(kOnStarter);
  EXPECT_FALSE(Blocking());
  EXPECT_TRUE(Active("Enemy A"));
  EXPECT_TRUE(Active("Enemy B"));
  EXPECT_FALSE(Active("Enemy C"));  // inactive at creation: never counted, never switched on
  EXPECT_FALSE(Settings().gameStarted);
  EXPECT_EQ(Logged("Orvel: (270.00, 292.00)"), 1u);  // the drag step already ran in the press frame

  s().Move({300.0f, 400.0f});
  EXPECT_EQ(Logged("Orvel: (300.00, 400.00)"), 1u);
  // The finger has moved since the press; the release still starts the game.
  Release({300.0f, 400.0f});
  EXPECT_TRUE(Settings().gameStarted);
  EXPECT_EQ(ResultMaster::Instance()->enemies.size(), 2u);
  // A started level with no enemies listed counts as won, so the two listed above keep this one
  // running.
  EXPECT_FALSE(ResultMaster::Instance()->endOfGame);

  // From now on the component does nothing.
  size_t logged = Logged("Orvel: ");
  Press(kOnStarter);
  EXPECT_EQ(Logged("Orvel: "), logged);
}

TEST_F(GameSettingsTest, HideAndStartAfterTheStartChangeNothing) {
  Press(kOnStarter);
  Release(kOnStarter);
  ASSERT_TRUE(Settings().gameStarted);
  ResultMaster& result = *ResultMaster::Instance();
  result.RemoveEnemy(result.enemies.front().Get());
  // Switched off by hand, so a second dismissal that turned enemies on again would show.
  Named("Enemy A")->SetActive(false);
  Settings().HideCanvasGroup();
  EXPECT_FALSE(Active("Enemy A"));
  Settings().StartGame();
  EXPECT_TRUE(Settings().gameStarted);
  // One of two was removed; a second start that refilled the list would change this size.
  EXPECT_EQ(result.enemies.size(), 1u);
}

}  // namespace
}  // namespace game::testing
