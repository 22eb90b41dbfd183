// The start scene's loader: the saved level on the first frame, the command line's level when
// one is given, and a retry that reloads the active level whatever is saved.

#include "game/flow/scene_loader.h"

#include "game/economy/save_manager.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/log_capture.h"

namespace game::testing {
namespace {

using SceneLoaderTest = FlowFixture;

TEST_F(SceneLoaderTest, AFirstRunLoadsTheFirstLevel) {
  StartApp(3);
  EXPECT_EQ(scenes().ActiveBuildIndex(), 0);
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 1);
  // The saved progress came along; the loader went with its scene.
  EXPECT_NE(SaveManager::Instance(), nullptr);
  EXPECT_EQ(SceneLoader::Instance(), nullptr);
}

TEST_F(SceneLoaderTest, TheSavedLevelIsLoadedAndTheCommandLineWins) {
  StartApp(3);
  SaveManager::Instance()->currentLvl = 3;
  Restart();  // the quit saves "current_lvl" = 3
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 3);

  engine::Launch().levelOverride = 2;
  Restart();
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 2);
}

// A stored level outside the build left the game on the start scene for good (0 reloaded it
// every frame) and was written back at every quit.
TEST_F(SceneLoaderTest, AStoredLevelOutsideTheBuildStartsLevelOneWithOneWarning) {
  for (int stored : {-1, 0, 4, 1000}) {
    SCOPED_TRACE(stored);
    StartApp(3);
    SaveManager::Instance()->currentLvl = stored;
    Restart();  // the quit stores it
    kestrune::testing::LogCapture log(engine::LogLevel::Warn);
    int loads = 0;
    scenes().SetLoadListener([&](int, const std::string&) { ++loads; });
    Frames(5);
    EXPECT_EQ(scenes().ActiveBuildIndex(), 1);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("saved level " + std::to_string(stored) + " is not in this build"),
              std::string::npos)
        << log.lines[0];
    Restart();
    EXPECT_EQ(SaveManager::Instance()->currentLvl, 1) << "the bad value is not saved back";
  }
}

TEST_F(SceneLoaderTest, RetryReloadsTheActiveLevelAndNextGoesToTheSavedOne) {
  StartApp(3, /*withLoader=*/false);
  // A loader kept across loads, so its buttons can be pressed in a level.
  engine::Object& holder = world().CreateObject("Loader");
  world().DontDestroyOnLoad(holder);
  SceneLoader& loader = *holder.AddComponent<SceneLoader>();
  Frame();  // its first frame loads the saved level
  ASSERT_EQ(scenes().ActiveBuildIndex(), 1);

  SaveManager::Instance()->currentLvl = 3;
  loader.RetryLevel();
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 1);
  loader.NextLevel();
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 3);
}

}  // namespace
}  // namespace game::testing
