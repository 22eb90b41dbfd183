// Scene singletons: one slot per class, filled by the creation step or by a search, never
// pointing into an unloaded scene, and kept by the saved progress across loads.

#include "game/economy/save_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/rank/rank_master.h"
#include "tests/game/flow/flow_fixture.h"

namespace game::testing {
namespace {

class SingletonTest : public FlowFixture {
 protected:
  void SetUp() override {
    StartApp(2);
    Frame();
    ASSERT_EQ(scenes().ActiveBuildIndex(), 1);
  }
};

TEST_F(SingletonTest, ASearchDuringAnotherCreationStepFindsTheTargetFirst) {
  // The level's GameSettings is created before its ResultMaster and writes the enemy count
  // into it from its creation step; that found object is the one the slot keeps.
  ResultMaster* result = ResultMaster::Instance();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result, world().FindObject("Result")->GetComponent<ResultMaster>());
  EXPECT_EQ(result->enemiesCount, 0);
}

TEST_F(SingletonTest, AfterALoadTheSlotHoldsTheNewScenesObject) {
  engine::Ref<ResultMaster> old = ResultMaster::Instance();
  engine::Ref<SaveManager> progress = SaveManager::Instance();
  ASSERT_TRUE(old);
  old->timeLimit = 77;
  LoadLevel(2);
  EXPECT_FALSE(old);
  ResultMaster* now = ResultMaster::Instance();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->timeLimit, 0);
  EXPECT_EQ(now, world().FindObject("Result")->GetComponent<ResultMaster>());
  // The saved progress survives every load and keeps its slot.
  EXPECT_TRUE(progress);
  EXPECT_EQ(SaveManager::Instance(), progress.Get());
}

TEST_F(SingletonTest, TheFirstRegisteredOfTwoKeepsTheSlot) {
  RankMaster* first = RankMaster::Instance();
  ASSERT_NE(first, nullptr);
  auto* second = world().CreateObject("Second rank").AddComponent<RankMaster>();
  EXPECT_NE(second, first);
  EXPECT_EQ(RankMaster::Instance(), first);
  Frame();  // the duplicate runs its own frames unregistered
  EXPECT_EQ(RankMaster::Instance(), first);
}

TEST_F(SingletonTest, AnInactiveObjectIsFoundOnlyOnceActive) {
  LoadLevel(2);
  world().FindObject("Settings")->SetActive(false);
  EXPECT_EQ(GameSettings::Instance(), nullptr);  // a failed search is not remembered
  for (engine::Object* o : world().AllObjects())
    if (o->name == "Settings") {
      o->SetActive(true);
      EXPECT_EQ(GameSettings::Instance(), o->GetComponent<GameSettings>());
    }
}

}  // namespace
}  // namespace game::testing
