// The pause button during a level: its panel stops the world and saves, and its buttons resume,
// restart the level at once or go back to the level's start screen.

#include <string>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/ui/pause_menu.h"
#include "game_run.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "platform/save/save_json.h"
#include "platform/save/save_store.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"

namespace scenario {
namespace {

// Drives level 2 through real pointer input and looks up interface objects by their path in the
// scene. Tests first call StartLevel, then PauseThroughTheButton, which needs a started level
// because the pause button is inactive on the start screen. From the stopped world they check that
// a swipe has no effect, that progress reached the save store, and how the panel's buttons leave
// the pause. Each run saves into a temporary folder of its own.
constexpr int kLevel = 2;

engine::Object* Find(GameRun& run, const std::string& path) {
  return run.App().GetWorld().FindObject(path);
}

// Null both when the path finds no object and when the object has no Button, so callers assert
// before handing it to Click, which takes a reference.
engine::ui::Button* ButtonAt(GameRun& run, const std::string& path) {
  engine::Object* object = Find(run, path);
  return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

// A path that finds nothing counts as inactive.
bool Active(GameRun& run, const std::string& path) {
  engine::Object* object = Find(run, path);
  return object && object->ActiveInHierarchy();
}

bool Paused(GameRun& run) {
  game::PauseMenu* menu = run.App().GetWorld().FindFirst<game::PauseMenu>();
  return menu && menu->Paused();
}

/// The level started by a tap on its start panel, the hero ready to aim.
void StartLevel(GameRun& run) {
  // ASSERT macros return from the enclosing function, so this helper must be void; a failure here
  // ends the helper, not the calling test.
  ASSERT_TRUE(run.WaitForLevel(kLevel));
  EXPECT_FALSE(Active(run, "Canvas/PauseButton")) << "the start screen is the menu before play";
  run.Down(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  ASSERT_TRUE(run.Settings()->gameStarted);
  // The starting tap also makes the hero slash in place, so aiming is possible only once that dash
  // and its cool-down are over.
  ASSERT_TRUE(run.WaitUntilReady());
  run.Frame();
}

/// Clicks the pause button and checks the panel came up over a stopped world.
void PauseThroughTheButton(GameRun& run) {
  ASSERT_TRUE(Active(run, "Canvas/PauseButton"));
  engine::ui::Button* pause = ButtonAt(run, "Canvas/PauseButton");
  ASSERT_NE(pause, nullptr);
  run.Click(*pause);
  run.Frame();
  ASSERT_TRUE(Active(run, "Canvas/PausePanel"));
  EXPECT_FALSE(Active(run, "Canvas/PauseButton"));
  EXPECT_TRUE(Paused(run));
  EXPECT_EQ(run.App().Context().Get<engine::Clock>().TimeScale(), 0.0f);
}

TEST(Pause, ThePanelStopsTheWorldAndTakesNoSwipeAndResumeGoesOn) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = kLevel});
  StartLevel(run);
  // Taken before the click, so a dash set off by the press on the pause button itself would be
  // counted.
  const int64_t before = run.FrameCount();
  PauseThroughTheButton(run);
  EXPECT_TRUE(run.EventsSince("dash", before).empty()) << "the press on the button was a swipe";

  // A full swipe over the open panel: nothing in the world moves, and no dash comes.
  const engine::Clock& clock = run.App().Context().Get<engine::Clock>();
  const double gameTime = clock.GameTime();
  const glm::vec3 hero = run.Hero()->GetTransform().Position();
  const int64_t swipeFrom = run.FrameCount();
  run.Down(GameRun::StarterPoint());
  for (int i = 1; i <= 20; ++i) {
    // Each step moves the finger 10 pixels (6 across, 8 in y), so the last one is at (120, -160),
    // 200 pixels from the press.
    run.Move(GameRun::StarterPoint() + glm::vec2(6.0f * i, -8.0f * i));
    run.Frame();
    // Checked on each frame, since an aim line that showed only briefly would be gone by the end
    // of the swipe.
    ASSERT_FALSE(run.Player()->line->Enabled()) << "the swipe over the panel aimed";
  }
  run.Release();
  run.Frames(60);
  EXPECT_EQ(clock.GameTime(), gameTime);
  EXPECT_EQ(run.Hero()->GetTransform().Position(), hero);
  EXPECT_TRUE(run.EventsSince("dash", swipeFrom).empty());
  EXPECT_FALSE(run.Result()->endOfGame);

  engine::ui::Button* resume = ButtonAt(run, "Canvas/PausePanel/ResumeButton");
  ASSERT_NE(resume, nullptr);
  run.Click(*resume);
  run.Frame();
  EXPECT_FALSE(Paused(run));
  EXPECT_FALSE(Active(run, "Canvas/PausePanel"));
  EXPECT_TRUE(Active(run, "Canvas/PauseButton"));
  EXPECT_EQ(clock.TimeScale(), 1.0f);
  run.Frames(10);
  EXPECT_GT(clock.GameTime(), gameTime);
  EXPECT_EQ(run.ActiveBuildIndex(), kLevel) << "resuming reloaded the level";
  run.Frames(60);
  // Still counted from before the swipe, so this also catches a release held back during the pause
  // and acted on in the 70 frames after it.
  EXPECT_TRUE(run.EventsSince("dash", swipeFrom).empty()) << "the swipe dashed after the resume";
}

TEST(Pause, PausingWritesTheProgress) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = kLevel});
  StartLevel(run);
  game::SaveManager* save = run.Save();
  ASSERT_TRUE(save && save->Store() && save->Inventory);
  // Changed only in memory here; the value can show up in the store only if pausing writes it.
  save->Inventory->coins = 777;
  PauseThroughTheButton(run);
  std::optional<json> inventory = engine::LoadJson(*save->Store(), "Inventory");
  ASSERT_TRUE(inventory);
  EXPECT_EQ((*inventory)["coins"], 777);
}

struct LeaveCase {
  const char* button;
  bool startsAtOnce;  // false: the level waits on its start screen
};

TEST(Pause, RestartAndMenuLoadTheLevelAgain) {
  for (const LeaveCase& c : {LeaveCase{"RestartButton", true}, LeaveCase{"MenuButton", false}}) {
    SCOPED_TRACE(c.button);
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = kLevel});
    StartLevel(run);
    // Both buttons load the same build index, so the index can't tell the new level from the old.
    // This handle reads null once the old hero is destroyed, which proves the reload.
    const engine::Ref<engine::Object> oldHero(run.Hero());
    PauseThroughTheButton(run);
    engine::ui::Button* button = ButtonAt(run, std::string("Canvas/PausePanel/") + c.button);
    ASSERT_NE(button, nullptr);
    run.Click(*button);
    // Waits for the new hero as well, because the old one may be gone before its successor exists.
    ASSERT_TRUE(run.RunUntil([&] { return !oldHero.Get() && run.Hero(); }, 20))
        << "the level was not loaded again";
    ASSERT_TRUE(run.WaitForLevel(kLevel));
    run.Frames(5);
    EXPECT_FALSE(Paused(run));
    EXPECT_EQ(run.App().Context().Get<engine::Clock>().TimeScale(), 1.0f);
    EXPECT_FALSE(Active(run, "Canvas/PausePanel"));
    EXPECT_EQ(run.Settings()->gameStarted, c.startsAtOnce);
    EXPECT_EQ(Active(run, "Canvas/PauseButton"), c.startsAtOnce);
    EXPECT_FALSE(run.Result()->endOfGame);
  }
}

}  // namespace
}  // namespace scenario
