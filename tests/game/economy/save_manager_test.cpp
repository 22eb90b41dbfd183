// Saved progress on a real save store file: the defaults of a first run, the writes on pause,
// resume and quit, a restart that brings everything back, and a broken file set aside.

#include "game/economy/save_manager.h"

#include <fstream>

#include "game/economy/inventory.h"
#include "game/economy/weapon.h"
#include "platform/content/content.h"
#include "platform/save/save_json.h"
#include "tests/game/flow/flow_fixture.h"
#include "tests/support/damaged_store.h"
#include "tests/support/log_capture.h"

namespace game::testing {
namespace {

class SaveManagerTest : public FlowFixture {
 protected:
  SaveManager& Save() { return *SaveManager::Instance(); }
  Weapon& Sword(size_t i) { return *Save().weapons.at(i); }
  Inventory& Bag() { return *Save().Inventory; }
  /// What the store holds under `key` now.
  json Stored(const std::string& key) {
    auto value = LoadJson(*Save().Store(), key);
    return value ? *value : json();
  }
};

TEST_F(SaveManagerTest, AFirstRunStartsFromTheDefaults) {
  // The second sword's file says Bought: the defaults overrule it.
  WriteContent("data/weapons/sabre.json",
               {{"type", "Weapon"}, {"fields", {{"_title", "sabre"}, {"state", 1}}}});
  StartApp(2);
  EXPECT_EQ(Save().currentLvl, 1);
  ASSERT_EQ(Save().weapons.size(), 3u);
  EXPECT_EQ(Sword(0).state, OwnState::Equiped);
  EXPECT_EQ(Sword(1).state, OwnState::CanBuy);
  EXPECT_EQ(Sword(2).state, OwnState::CanBuy);
  EXPECT_EQ(Bag().coins, 0);
  EXPECT_EQ(Bag().currentWeapon, Save().weapons[0]);
  EXPECT_EQ(Save().rewardLvlPlayed, 0);
  // Nothing is written until a pause, a resume or the quit.
  EXPECT_FALSE(Save().Store()->HasKey("current_lvl"));
  EXPECT_FALSE(Save().Store()->HasKey("Weapons"));
  EXPECT_FALSE(Save().Store()->HasKey("Inventory"));
}

TEST_F(SaveManagerTest, PauseAndResumeEachSaveTheSameRecords) {
  StartApp(2);
  Frame();
  Bag().coins = 750;
  Sword(1).state = OwnState::Bought;
  s().loop.DispatchPause(true);
  json weapons = Stored("Weapons");
  json inventory = Stored("Inventory");
  EXPECT_EQ(Save().Store()->LoadInt("current_lvl", -1), 1);
  EXPECT_EQ(weapons, json::parse(R"([{"state": 2}, {"state": 1}, {"state": 0}])"));
  EXPECT_EQ(inventory,
            json::parse(R"({"coins": 750, "currentWeapon": "data/weapons/katana.json"})"));
  // The record keeps its property order: coins, then the sword as a reference.
  EXPECT_EQ(inventory.begin().key(), "coins");

  Save().Store()->Remove("Weapons");
  s().loop.DispatchPause(false);
  EXPECT_EQ(Stored("Weapons"), weapons);
  EXPECT_EQ(Stored("Inventory"), inventory);
}

TEST_F(SaveManagerTest, ARestartRestoresLevelCoinsSwordsAndTheSwordInHand) {
  StartApp(3);
  Frame();
  Save().currentLvl = 3;
  Save().rewardLvlPlayed = 4;
  Bag().coins = 1234;
  Sword(0).state = OwnState::Bought;
  Sword(1).state = OwnState::Bought;
  Sword(2).state = OwnState::Equiped;
  Bag().currentWeapon = Save().weapons[2];
  Restart();

  EXPECT_EQ(Save().currentLvl, 3);
  EXPECT_EQ(Bag().coins, 1234);
  EXPECT_EQ(Sword(0).state, OwnState::Bought);
  EXPECT_EQ(Sword(1).state, OwnState::Bought);
  EXPECT_EQ(Sword(2).state, OwnState::Equiped);
  // The same shared asset, not a copy.
  EXPECT_EQ(Bag().currentWeapon, Save().weapons[2]);
  EXPECT_EQ(Bag().currentWeapon->_title, "axe");
  EXPECT_EQ(Save().rewardLvlPlayed, 0);  // never saved
  Frame();
  EXPECT_EQ(scenes().ActiveBuildIndex(), 3);
}

// The campaign's end counts the levels won in any session: a win at no rank, a level won twice
// and a best rank from a save made before the list of wins each count once.
TEST_F(SaveManagerTest, TheLevelsWonSurviveARestartAndCountEachLevelOnce) {
  StartApp(3);
  Frame();
  EXPECT_EQ(Save().LevelsWonCount(), 0);
  Save().RecordRank(1, 0);  // the bonus countdown ran out before a cut
  Save().RecordRank(3, 2);
  Save().RecordRank(3, 4);
  EXPECT_EQ(Save().LevelsWonCount(), 2);
  Restart();
  EXPECT_EQ(Save().levelsWon, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Save().bestRanks, (std::vector<int>{0, 0, 4}));
  EXPECT_EQ(Save().LevelsWonCount(), 2);
  Save().levelsWon.clear();  // as an older save holds only the ranks
  Save().bestRanks = {0, 5, 4};
  EXPECT_EQ(Save().LevelsWonCount(), 2);
}

TEST_F(SaveManagerTest, TheSwordInHandComesFromTheReferenceWhateverTheStates) {
  StartApp(1);
  Bag().currentWeapon = Save().weapons[1];  // the states still say the first is equipped
  Restart();
  EXPECT_EQ(Bag().currentWeapon, Save().weapons[1]);
  EXPECT_EQ(Sword(0).state, OwnState::Equiped);
}

TEST_F(SaveManagerTest, ProgressAfterTheLastSaveIsLostWhenTheAppIsKilled) {
  StartApp(3);
  Frame();
  Save().currentLvl = 2;
  s().loop.DispatchPause(true);
  Save().currentLvl = 3;
  Save().Store()->SaveInt("CurrentLevel", 3);  // a win writes this at once; it is never read back
  KillAndStart();
  EXPECT_EQ(Save().currentLvl, 2);
}

TEST_F(SaveManagerTest, ABrokenStoreIsSetAsideAndTheDefaultsAreUsed) {
  kestrune::testing::WriteDamagedStore(SavePath());
  StartApp(2);
  EXPECT_TRUE(fs::exists(Dir() / "save.db.corrupt-1"));
  EXPECT_EQ(Save().currentLvl, 1);
  EXPECT_EQ(Sword(0).state, OwnState::Equiped);
  EXPECT_EQ(Bag().coins, 0);
  // The fresh store takes the next save.
  Bag().coins = 40;
  Restart();
  EXPECT_EQ(Bag().coins, 40);
}

TEST_F(SaveManagerTest, ASaveWithFewerSwordsKeepsTheirStatesAndTheNewOnesAreForSale) {
  // The third sword's file says Bought: a sword added after the save is still for sale.
  WriteContent("data/weapons/axe.json",
               {{"type", "Weapon"}, {"fields", {{"_title", "axe"}, {"state", 1}}}});
  StartApp(1);
  SaveJson(*Save().Store(), "Weapons", json::parse(R"([{"state": 1}, {"state": 2}])"));
  SaveJson(*Save().Store(), "Inventory",
           json::parse(R"({"coins": 70, "currentWeapon": "data/weapons/sabre.json"})"));
  KillAndStart();
  EXPECT_EQ(Sword(0).state, OwnState::Bought);
  EXPECT_EQ(Sword(1).state, OwnState::Equiped);
  EXPECT_EQ(Sword(2).state, OwnState::CanBuy);
  EXPECT_EQ(Bag().currentWeapon, Save().weapons[1]);
  EXPECT_EQ(Bag().coins, 70);
  // The next save stores every sword.
  s().loop.DispatchPause(true);
  EXPECT_EQ(Stored("Weapons"), json::parse(R"([{"state": 1}, {"state": 2}, {"state": 0}])"));
}

TEST_F(SaveManagerTest, ASavedSwordMissingFromTheBuildKeepsTheDefault) {
  StartApp(1);
  SaveJson(*Save().Store(), "Inventory",
           json::parse(R"({"coins": 5, "currentWeapon": "data/weapons/gone.json",
                                                        "gems": 9})"));
  KillAndStart();
  EXPECT_EQ(Bag().coins, 5);
  EXPECT_EQ(Bag().currentWeapon, Save().weapons[0]);  // the starting sword rather than none
}

// Skipped values are overwritten by the next save, so each one is logged, naming the record.
TEST_F(SaveManagerTest, StoredValuesOutsideTheRecordsRangeAreSkippedAndLogged) {
  const struct {
    const char* name;
    const char* weapons;
    const char* inventory;
    OwnState secondState;
    int coins;
    const char* logged;  // a part of the one warning; empty: none
  } cases[] = {
      {"sound values", R"([{"state": 2}, {"state": 1}])", R"({"coins": 30})", OwnState::Bought, 30,
       ""},
      {"a negative balance", R"([{"state": 2}, {"state": 1}])", R"({"coins": -50})",
       OwnState::Bought, 0, "inventory has a bad \"coins\" (-50)"},
      {"a balance past 32 bits", R"([{"state": 2}, {"state": 1}])", R"({"coins": 4294967296})",
       OwnState::Bought, 0, "inventory has a bad \"coins\" (4294967296)"},
      {"an unknown state", R"([{"state": 2}, {"state": 7}])", R"({"coins": 30})", OwnState::CanBuy,
       30, "sword 'sabre' has a bad \"state\" (7)"},
      {"a negative state", R"([{"state": 2}, {"state": -1}])", R"({"coins": 30})", OwnState::CanBuy,
       30, "sword 'sabre' has a bad \"state\" (-1)"},
      {"a sword that is not a name", R"([{"state": 2}, {"state": 1}])",
       R"({"coins": 30, "currentWeapon": 3})", OwnState::Bought, 30,
       "inventory has a bad \"currentWeapon\" (3)"},
  };
  StartApp(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJson(*Save().Store(), "Weapons", json::parse(c.weapons));
    SaveJson(*Save().Store(), "Inventory", json::parse(c.inventory));
    kestrune::testing::LogCapture log(engine::LogLevel::Warn);
    KillAndStart();
    EXPECT_EQ(Sword(1).state, c.secondState);
    EXPECT_EQ(Bag().coins, c.coins);
    if (*c.logged) {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

// One save writes every entry in one transaction: a kill leaves the old state or the new one.
TEST_F(SaveManagerTest, ASaveIsOneWriteOfEveryEntry) {
  StartApp(1);
  Save().currentLvl = 2;
  Bag().coins = 70;
  Save().RecordRank(2, 3);
  Save().campaignsWon = 1;
  std::vector<engine::SaveEntry> entries = Save().SaveEntries();
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"current_lvl", "Weapons", "Inventory", "BestRanks",
                                            "LevelsWon", "CampaignsWon"}));
  EXPECT_EQ(engine::JsonOf(entries[0].value), 2);
  EXPECT_EQ(engine::JsonOf(entries[2].value)["coins"], 70);
  Save().Save();
  EXPECT_EQ(Stored("current_lvl"), 2);
  EXPECT_EQ(Stored("Inventory")["coins"], 70);
  EXPECT_EQ(Stored("BestRanks"), json::array({0, 3}));  // level 1 not won yet
  EXPECT_EQ(Stored("LevelsWon"), json::array({0, 1}));
  EXPECT_EQ(Stored("CampaignsWon"), 1);
}

// The reminders and the progress share the one open store: a locked file is waited for once.
TEST_F(SaveManagerTest, TheProgressUsesTheStoreTheDeviceServicesOpened) {
  std::shared_ptr<engine::SaveStore> opened = engine::SharedSaveStore(SavePath());
  StartApp(1);
  EXPECT_EQ(Save().Store(), opened.get());
}

TEST_F(SaveManagerTest, ASecondSaveManagerInALevelNeitherLoadsNorSaves) {
  levelObjects_ = json::array(
      {{{"name", "Stray progress"},
        {"components",
         {{{"type", "SaveManager"},
           {"fields", {{"weapons", WeaponIds()}, {"Inventory", "data/inventory.json"}}}}}}}});
  StartApp(2);
  SaveManager& first = Save();
  s().loop.DispatchPause(true);  // the store holds level 1, no coins, the first sword equipped
  // Progress in memory since, as a win and a purchase would leave it.
  first.currentLvl = 2;
  Bag().coins = 700;
  Sword(1).state = OwnState::Bought;

  Frame();  // the loader goes to level 2, whose stray SaveManager is created
  ASSERT_EQ(scenes().ActiveBuildIndex(), 2);
  ASSERT_NE(Named("Stray progress"), nullptr);
  EXPECT_EQ(SaveManager::Instance(), &first);
  EXPECT_EQ(Bag().coins, 700);
  EXPECT_EQ(Sword(1).state, OwnState::Bought);

  s().loop.DispatchPause(true);
  EXPECT_EQ(first.Store()->LoadInt("current_lvl", -1), 2);
  EXPECT_EQ(Stored("Inventory")["coins"], 700);
  LoadLevel(1);
  EXPECT_EQ(SaveManager::Instance(), &first);
  // The stray one of level 2 died with its scene; only level 1's own is left.
  size_t strays = 0;
  for (engine::Object* o : world().AllObjects()) strays += o->name == "Stray progress";
  EXPECT_EQ(strays, 1u);
}

}  // namespace
}  // namespace game::testing
