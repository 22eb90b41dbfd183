// The start scene's loader: the saved level on the first frame, the command line's level when
// one is given, and a retry that reloads the active level whatever is saved.

#include "game/flow/scene_loader.h"

#include "game/economy/save_manager.h"
#include "tests/game/flow/flow_fixture.h"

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
