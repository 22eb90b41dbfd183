// A chest's burst on both kinds of level, cut once and then again under the same chest (a second
// "Chest" collider): the coins play each time, an ordinary level pays its coins each time, a bonus
// level pays nothing at once and hides the marker, and the list loses the chest once.

#include "game/economy/chest_behavior.h"

#include "game/economy/save_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/rules/game_rules.h"
#include "game/ui/way_point.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"
#include "tests/game/flow/flow_fixture.h"

namespace game::testing {
namespace {

class ChestTest : public FlowFixture {
 protected:
  void Start(bool bonus) {
    WriteContent("templates/marker.json",
                 {{"name", "Marker"},
                  {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}},
                  {"children", {TextObject("Distance")}}});
    json chest = {
        {"name", "Chest"},
        {"components",
         {{{"type", "ChestBehavior"},
           {"fields",
            {{"coinParticles", {{"ref", "Chest/Coins"}}},
             {"chestWaypointPrefab", {{"template", "templates/marker.json"}}}}}},
          {{"type", "WayPoint"}}}},
        {"children",
         {{{"name", "Body"}, {"tag", "Chest"}},
          {{"name", "Lid"}, {"tag", "Chest"}},
          {{"name", "Coins"},
           {"components", {{{"type", "ParticleSystem"}, {"fields", {{"playOnAwake", false}}}}}}}}}};
    levelObjects_ =
        json::array({chest, {{"name", "EnemyCanvas"}, {"components", {{{"type", "Canvas"}}}}}});
    levelResult_ = {{"bonusLevel", bonus}, {"timeLimit", 30}};
    StartApp(1);
    Frames(3);
    ASSERT_EQ(scenes().ActiveBuildIndex(), 1);
  }
  int Coins() { return SaveManager::Instance()->Inventory->coins; }
};

TEST_F(ChestTest, EachBurstPlaysTheCoinsAndOnlyAnOrdinaryLevelPaysAtOnce) {
  for (const bool bonus : {false, true}) {
    SCOPED_TRACE(bonus ? "bonus level" : "ordinary level");
    Start(bonus);
    ResultMaster& result = *ResultMaster::Instance();
    ChestBehavior* chest = world().FindFirst<ChestBehavior>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(result.chestCount, 1);
    ASSERT_EQ(result.chests.size(), 1u);
    auto* coins = Named("Coins")->GetComponent<engine::ParticleSystem>();
    ASSERT_EQ(chest->Marker() != nullptr, bonus) << "markers on bonus levels only";
    if (bonus) {
      ASSERT_EQ(chest->GetObject().GetComponent<WayPoint>()->img.Get(), chest->Marker());
      EXPECT_TRUE(chest->Marker()->Enabled());
    }

    const int paid = bonus ? 0 : Rules().coinsPerChest;
    for (int cut = 0; cut < 2; ++cut) {
      SCOPED_TRACE(cut == 0 ? "first cut" : "second cut");
      coins->Clear();
      const int before = Coins();
      chest->GoldExplosion();
      EXPECT_TRUE(coins->IsPlaying());
      EXPECT_EQ(Coins() - before, paid);
      EXPECT_TRUE(result.chests.empty());
      EXPECT_EQ(result.chestCount, 1);
      if (bonus) {
        // Its object, with the distance label below it.
        EXPECT_FALSE(chest->Marker()->GetObject().ActiveInHierarchy());
      }
    }
    // The parent stays in the scene.
    Frame();
    EXPECT_NE(world().FindFirst<ChestBehavior>(), nullptr);
  }
}

}  // namespace
}  // namespace game::testing
