// Every level of the campaign passes the content check and is won by the built-in player
// headless, as `kestrune --headless --level N --autoplay --until-end` runs it; the win stores
// the next level (the last one wraps to the first), and the same run gives the same report
// twice. Each level is a case of its own, so ctest runs them side by side.

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "game/game_types.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/app/asset_check.h"
#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/world.h"
#include "platform/save/save_store.h"
#include "tests/support/test_world.h"

namespace scenario {
namespace {

constexpr double kSeconds = 60.0;
const int kLastLevel = SceneCount() - 1;

/// What `kestrune check` says of the scene at build index `level`: empty when it is valid.
std::string CheckLevel(int level) {
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
  kestrune::testing::TestWorld world;
  engine::SceneManager scenes(world);
  engine::ContentError error;
  if (!engine::content::LoadProjectSettings(error) || !scenes.LoadBuildList(error))
    return error.Message();
  engine::content::SetObjectCheck(engine::CheckObjectAssets);
  const bool valid = engine::content::CheckScene(scenes.BuildList()[level], world, error);
  engine::content::SetObjectCheck({});
  engine::content::ClearCaches();
  world.Clear();
  return valid ? "" : error.Message();
}

class Autoplay : public ::testing::TestWithParam<int> {};

TEST_P(Autoplay, PassesTheCheckWinsTheLevelAndStoresTheNextOne) {
  const int level = GetParam();
  const int next = level < kLastLevel ? level + 1 : 1;  // the last level wraps to the first
  EXPECT_EQ(CheckLevel(level), "");
  TempDir dir;
  json report = AutoplayReport(level, dir.File("save.db"), dir.File("report.json"), kSeconds);
  ASSERT_TRUE(report.is_object());
  std::printf("level %d \"%s\": worst frame %.2f ms, %zu swipes, rank %d\n", level,
              LevelNameAt(level).c_str(), report["frameMs"].value("worst", -1.0),
              report["events"].is_array() ? static_cast<size_t>(std::count_if(
                                                report["events"].begin(), report["events"].end(),
                                                [](const json& e) { return e["kind"] == "swipe"; }))
                                          : size_t{0},
              report["level"].value("rank", 0));
  EXPECT_EQ(report["scene"]["buildIndex"], level);
  EXPECT_EQ(report["level"]["result"], "won") << report["level"].dump();
  EXPECT_EQ(report["level"]["endOfGame"], true);
  EXPECT_EQ(report["level"]["enemiesLeft"], 0);
  // A boss level is won by the boss's death alone.
  if (!report["level"]["bossHealth"].is_null()) {
    EXPECT_LE(report["level"]["bossHealth"], 0);
  }
  // Every chest cut: a bonus level was won by its chests, before the countdown ran out.
  EXPECT_EQ(report["level"]["chestsLeft"], 0);
  EXPECT_EQ(report["progress"]["currentLvl"], next);
  EXPECT_LT(report["realTime"].get<double>(), kSeconds) << "stopped by the clock, not by the end";

  int wins = 0;
  for (const json& e : report["events"])
    if (e["kind"] == "win") {
      ++wins;
      EXPECT_EQ(e["nextLevel"], next);
    }
  EXPECT_EQ(wins, 1);

  // The win stored the next level at once; the quit at the end stored the progress.
  engine::SaveOpenResult opened = engine::SaveStore::Open(dir.File("save.db"));
  EXPECT_EQ(opened.store.LoadInt("CurrentLevel", -1), next);
  EXPECT_EQ(opened.store.LoadInt("current_lvl", -1), next);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Autoplay, ::testing::Range(1, kLastLevel + 1),
                         [](const auto& p) { return LevelTestName(p.param); });

TEST(AutoplayReport, TheSameRunGivesTheSameReportTwice) {
  TempDir dir;
  auto once = [&] {
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    json r = AutoplayReport(1, dir.File("save.db"), dir.File("report.json"), kSeconds);
    if (r.is_object())
      for (const char* measured : {"wallSeconds", "frameMs"}) r.erase(measured);
    return r;
  };
  json first = once();
  json second = once();
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["level"]["result"], "won");
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace scenario
