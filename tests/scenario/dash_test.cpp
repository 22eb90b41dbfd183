// Dashes on shipped levels: along the ground the dash slides instead of stopping, and no
// dash, whoever gives the input, leaves the hero inside solid level geometry; each is in the
// run report with where it started, ended and what stopped it.

#include <algorithm>
#include <cmath>

#include "game/flow/result_master.h"
#include "game/player/dash_route.h"
#include "game/player/player_input.h"
#include "game_run.h"
#include "platform/core/object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace scenario {
namespace {

glm::vec3 Point(const json& e, const std::string& name) {
  return {e[name + "X"].get<float>(), e[name + "Y"].get<float>(), e[name + "Z"].get<float>()};
}

// Whether the hero's capsule, a little thinner than it is (resting contacts overlap a
// little), lies inside solid level geometry.
bool InsideSolid(GameRun& run) {
  const engine::Object* hero = run.Hero();
  const game::PlayerInput* player = run.Player();
  const auto* capsule = hero->GetComponent<engine::CapsuleCollider>();
  const glm::vec3 scale = hero->GetTransform().LossyScale();
  const float radius = capsule->Radius() * std::max(scale.x, scale.z) - 0.06f;
  const float halfSpan = std::max(0.0f, 0.5f * capsule->Height() * scale.y - capsule->Radius());
  const glm::vec3 centre = hero->GetTransform().Position() + capsule->Center() * scale;
  const glm::vec3 span(0.0f, halfSpan, 0.0f);
  return engine::physics::CheckCapsule(centre - span, centre + span, radius,
                                       game::SolidLayers(player->groundLayer, player->sliceLayer),
                                       engine::physics::QueryTriggers::Ignore);
}

class EveryDash : public ::testing::TestWithParam<int> {};

// Level 6 once sank the hero through a block it jumped into, and it fell into the pit.
TEST_P(EveryDash, OfTheBuiltInPlayerEndsInFreeSpaceAndIsReported) {
  const int level = GetParam();
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = level, .autoplay = true});
  ASSERT_TRUE(run.WaitForLevel(level));
  game::PlayerInput* player = run.Player();
  ASSERT_NE(player, nullptr);
  int dashes = 0;
  bool dashing = false;
  run.RunUntil(
      [&] {
        const bool now = player->canCut;
        if (dashing && !now) {
          ++dashes;
          EXPECT_FALSE(InsideSolid(run)) << "dash " << dashes << " ended inside solid ground at y "
                                         << player->GetTransform().Position().y << ", z "
                                         << player->GetTransform().Position().z;
        }
        dashing = now;
        return run.Result() && run.Result()->endOfGame && !player->canCut;
      },
      60 * 60);
  ASSERT_GT(dashes, 0);
  const std::vector<json> reported = run.Events("dash");
  ASSERT_EQ(static_cast<int>(reported.size()), dashes);
  for (const json& e : reported) {
    EXPECT_TRUE(e.contains("startZ") && e.contains("endZ")) << e.dump();
    EXPECT_TRUE(e["stop"] == "length" || e["stop"] == "wall" || e["stop"] == "floor" ||
                e["stop"] == "block")
        << e.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryDash, ::testing::Values(2, 6, 11, 17, 21));

// Aiming a little below level on flat ground once did nothing: the ground stopped the dash.
TEST(DashAlongTheGround, ALittleBelowLevelSlidesAlongTheFloorToTheLinesLength) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  ASSERT_NE(player, nullptr);
  run.Frames(30);  // standing
  const glm::vec3 start = player->GetTransform().Position();
  run.PressAndAim(GameRun::StarterPoint(), {0.6f, -0.1f});
  run.Release();
  ASSERT_TRUE(run.WaitForDashEnd());
  const glm::vec3 end = player->GetTransform().Position();
  EXPECT_GT(end.z - start.z, 2.5f) << "it slid on along the ground";
  EXPECT_NEAR(end.y, start.y, 0.05f) << "on the floor's surface";
  const std::vector<json> dashes = run.Events("dash");
  ASSERT_EQ(dashes.size(), 1u);
  EXPECT_LT(glm::distance(Point(dashes[0], "end"), end), 0.03f);
  EXPECT_LT(glm::distance(Point(dashes[0], "start"), start), 0.05f);
}

}  // namespace
}  // namespace scenario
