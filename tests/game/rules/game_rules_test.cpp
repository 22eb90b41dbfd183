// The game's rules table: the win's sum of its parts, the shipped table valid with every tag it
// and the game's code name declared, and a broken table refused naming the field.

#include "game/rules/game_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_types.h"
#include "game/rules/tags.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary content folder and world. The content root and caches are
// global, so whatever a test points them at has to be undone afterwards.
class RulesTest : public ::testing::Test {
 protected:
  RulesTest() {
    // A static local runs its initialiser once per process, so the types are registered for the
    // first test and not again for later ones.
    static const bool registered = (RegisterRulesTypes(), true);
    (void)registered;
  }
  // Runs before the members are destroyed, so the root has left the temporary folder by the time
  // folder_ goes away. Clearing the caches keeps this test's rules from reaching the next one.
  ~RulesTest() override {
    engine::content::ClearCaches();
    engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
  }
  /// A content folder with these project tags and this rules file.
  void Write(const std::string& tags, const std::string& fields) {
    // Cleared first, so a second Write in the same test, as in the table of broken rules, is not
    // answered from the earlier files.
    engine::content::ClearCaches();
    fs::create_directories(folder_.Path() / "data");
    // Both strings are pasted in as raw JSON: tags arrive already quoted and comma separated,
    // fields as key and value pairs without the outer braces.
    std::ofstream(folder_.Path() / "project.json") << R"({ "tags": [)" << tags << "] }";
    std::ofstream(folder_.Path() / "data" / "rules.json")
        << R"({ "type": "GameRules", "fields": {)" << fields << "} }";
    engine::content::SetRoot(folder_.Path().string());
    engine::ContentError error;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(engine::content::LoadProjectSettings(error)) << error.Message();
  }
  kestrune::testing::TempFolder folder_;
  kestrune::testing::TestWorld world_;  // the running context the loaded rules belong to
};

constexpr const char* kGameTags =
    R"("Enemy", "Boss", "Bullet", "Chest", "Sliceable", "LevelNumber", "Starter")";
// Ends without a comma, so whatever is appended must start with one.
constexpr const char* kCounts =
    R"("coinsPerEnemy": 7, "coinsByRank": [0, 1, 2, 3, 40, 50], "coinsPerBonusChest": 600,
       "coinsForBoss": 9000, "coinsPerChest": 30, "coinsPerCut": 4, "levelsPerReward": 5,
       "coinsForLevels": 11)";

// The payouts are distinct enough that a wrong term shows in the sum: five chests on a bonus level
// at rank 2 give 2 + 3000 = 3002, and the same chests elsewhere give 2.
TEST_F(RulesTest, AWinPaysEachEnemyTheRankChestsOnlyOnBonusLevelsAndTheBossOnlyOnItsLevel) {
  Write(kGameTags, std::string(kCounts) + R"(, "rankPoints": {"Enemy": 25, "Chest": 0.5})");
  const GameRules& rules = Rules();
  const struct {
    const char* name;
    int enemies, rank;
    bool bonus;
    int chests;
    bool boss;
    int coins;
  } cases[] = {
      {"enemies and rank", 6, 3, false, 0, false, 6 * 7 + 3},
      {"the upper ranks", 2, 5, false, 0, false, 2 * 7 + 50},
      {"chests on a bonus level", 0, 2, true, 5, false, 2 + 5 * 600},
      {"chests elsewhere count nothing", 0, 2, false, 5, false, 2},
      {"a boss level", 0, 4, false, 0, true, 40 + 9000},
      {"rank 0", 3, 0, false, 0, false, 3 * 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rules.WinReward(c.enemies, c.rank, c.bonus, c.chests, c.boss), c.coins) << c.name;
  EXPECT_EQ(rules.PointsFor(tags::kEnemy), 25.0f);
  // Points may be fractions; 0.5 is exact in binary, so comparing with EXPECT_EQ is sound.
  EXPECT_EQ(rules.PointsFor(tags::kChest), 0.5f);
  EXPECT_EQ(rules.PointsFor(tags::kBoss), 0.0f) << "a tag the table leaves out scores nothing";
  EXPECT_EQ(rules.PointsFor("enemy"), 0.0f) << "tags are compared exactly";
}

// Points the root at the real content folder instead of calling Write, so an edit to the shipped
// table or its tags is checked here.
TEST_F(RulesTest, TheShippedRulesAreValidAndNameOnlyDeclaredTags) {
  engine::content::ClearCaches();
  engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
  engine::ContentError error;
  ASSERT_TRUE(engine::content::LoadProjectSettings(error)) << error.Message();
  EXPECT_TRUE(LoadRules(error)) << error.Message();
  EXPECT_TRUE(CheckRuleTags(error)) << error.Message();
  // One payout per rank, rank 0 included, since the rank is used to pick the entry.
  EXPECT_EQ(Rules().coinsByRank.size(), static_cast<size_t>(kRankCount));
}

// Most cases append a key that kCounts already holds. The JSON parser keeps the last of two equal
// keys, so coinsPerCut reads as -4, not 4, and the rest of the table stays valid. Each case then
// has one thing to blame, and the error must give both its file and its place.
TEST_F(RulesTest, ABrokenTableIsRefusedNamingTheField) {
  const struct {
    const char* name;
    std::string tags;
    std::string fields;
    const char* file;
    const char* place;
  } cases[] = {
      {"a missing payout", kGameTags,
       R"("coinsPerEnemy": 7, "coinsByRank": [0, 1, 2, 3, 4, 5], "coinsPerBonusChest": 1,
          "coinsForBoss": 1, "coinsPerChest": 1, "coinsPerCut": 1, "levelsPerReward": 5)",
       "data/rules.json", "fields.coinsForLevels"},
      {"a negative payout", kGameTags,
       std::string(kCounts) + R"(, "coinsPerCut": -4, "rankPoints": {})", "data/rules.json",
       "fields.coinsPerCut"},
      {"a payout past the limit", kGameTags,
       std::string(kCounts) + R"(, "coinsForBoss": 1000001, "rankPoints": {})", "data/rules.json",
       "fields.coinsForBoss"},
      {"no levels to the reward", kGameTags,
       std::string(kCounts) + R"(, "levelsPerReward": 0, "rankPoints": {})", "data/rules.json",
       "fields.levelsPerReward"},
      {"five ranks", kGameTags,
       std::string(kCounts) + R"(, "coinsByRank": [0, 1, 2, 3, 4], "rankPoints": {})",
       "data/rules.json", "fields.coinsByRank"},
      {"negative points", kGameTags, std::string(kCounts) + R"(, "rankPoints": {"Enemy": -1})",
       "data/rules.json", "fields.rankPoints.Enemy"},
      {"points past the limit", kGameTags,
       std::string(kCounts) + R"(, "rankPoints": {"Enemy": 1e7})", "data/rules.json",
       "fields.rankPoints.Enemy"},
      {"points of an undeclared tag", kGameTags,
       std::string(kCounts) + R"(, "rankPoints": {"Enemi": 25})", "data/rules.json",
       "fields.rankPoints.Enemi"},
      {"a tag of the game's code undeclared", R"("Enemy", "Boss")",
       std::string(kCounts) + R"(, "rankPoints": {})", "project.json", "tags"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.tags, c.fields);
    engine::ContentError error;
    // CheckRuleTags is called without LoadRules before it, so it must report broken fields as well
    // as undeclared tags.
    EXPECT_FALSE(CheckRuleTags(error));
    EXPECT_EQ(error.file, c.file);
    EXPECT_EQ(error.place, c.place);
  }
}

// The folder is left empty because Write is not called. Rules() must still return a usable table,
// one that pays zero.
TEST_F(RulesTest, MissingRulesAreSaidAndPayNothing) {
  engine::content::ClearCaches();
  engine::content::SetRoot(folder_.Path().string());
  kestrune::testing::LogCapture log(engine::LogLevel::Error);
  const GameRules& rules = Rules();
  // Every part of the sum is switched on; with the counts above this win would pay 42 + 50 + 1800
  // + 9000 = 10892.
  EXPECT_EQ(rules.WinReward(6, 5, true, 3, true), 0);
  EXPECT_EQ(rules.coinsPerCut, 0);
  // At least one, so repeating the message on a later call is allowed.
  EXPECT_GE(log.Containing("game rules refused"), 1);
}

}  // namespace
}  // namespace game
