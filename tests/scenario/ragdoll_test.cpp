// The generated characters go limp as one jointed figure: dropped from the pose they stand in,
// their bones stay joined, they end lying on the ground, nothing sinks through it, and the
// killing blow decides which way they fall.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/enemies/boss_behavior.h"
#include "game/enemies/ragdoll_controller.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/joint.h"

namespace scenario {
namespace {

// Far from the level (it plays at x = 0), so nothing of it takes part.
constexpr float kArenaX = 40.0f;

// Pointers into the world's objects, which own them; nothing here is freed. joints and
// restDistance run in parallel: index i means the same joint in both. A bone that isn't found
// stays null, so the tests assert the ones they use first.
struct Figure {
  engine::Object* root = nullptr;
  game::RagdollController* ragdoll = nullptr;
  std::vector<engine::Joint*> joints;
  std::vector<float> restDistance;  // between each joint's two bones
  engine::Transform* hips = nullptr;
  engine::Transform* head = nullptr;
};

class RagdollDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<GameRun>(RunConfig{.save = dir.File("save.db"), .level = 1});
    ASSERT_TRUE(run->WaitForLevel(1));
    engine::World& world = run->App().GetWorld();
    engine::Object& ground = world.CreateObject("Arena");
    ground.layer = engine::content::Settings().LayerByName("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. Heights below are compared
    // with 0 because of this.
    ground.GetTransform().SetPosition({kArenaX, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>()->SetSize({30.0f, 1.0f, 30.0f});
  }

  // Copies the template into the arena and collects its bones. A failed load is recorded by
  // EXPECT, since ASSERT can't return from a function with a result; the empty Figure then stops
  // the caller at its null checks.
  Figure Spawn(const std::string& id, const glm::vec3& at) {
    engine::World& world = run->App().GetWorld();
    engine::ContentError error;
    engine::Object* proto = engine::content::LoadTemplate(id, world, error);
    EXPECT_NE(proto, nullptr) << error.Message();
    Figure f;
    if (!proto) return f;
    f.root = &world.Instantiate(*proto, at, glm::quat(1, 0, 0, 0));
    f.ragdoll = f.root->GetComponent<game::RagdollController>();
    f.joints = f.root->GetComponentsInChildren<engine::Joint>();
    // Measured before any frame runs, so the lengths are those of the template's own pose.
    for (engine::Joint* j : f.joints) f.restDistance.push_back(BoneDistance(*j));
    f.hips = f.root->GetTransform().Find("Hips");
    for (engine::Joint* j : f.joints)
      if (j->GetObject().name == "Head") f.head = &j->GetTransform();
    // Where the root has no "Hips" of its own, each child is searched in turn. The assignment
    // inside the condition ends the loop at the first hit and leaves null when there is none.
    if (!f.hips)
      for (engine::Transform* t : f.root->GetTransform().Children())
        if ((f.hips = t->Find("Hips"))) break;
    return f;
  }

  // Measures between the two bones' origins, not the joint's anchors. The joint must have a
  // connected body.
  static float BoneDistance(const engine::Joint& j) {
    return glm::distance(j.GetTransform().Position(), j.connectedBody->GetTransform().Position());
  }

  // Declared before run, so it is destroyed after it: the session ends before its save directory
  // goes.
  TempDir dir;
  std::unique_ptr<GameRun> run;
};

TEST_F(RagdollDrop, EveryFigureFallsLimpInOnePieceAndLiesOnTheGround) {
  const struct {
    const char* id;
    size_t joints;
    float blow;  // [kg wu/s] toward +z at the chest
  } cases[] = {
      {"templates/enemy.json", 10, 10.0f},
      {"templates/melee_enemy.json", 10, 10.0f},
      {"templates/ranged_enemy.json", 10, 10.0f},
      {"templates/boss.json", 10, 40.0f},
  };
  // The figures stand at z = -10, -4, 2 and 8, all on the floor, which spans -15 to 15. Earlier
  // ones stay in the world, hence the gap of 6.
  float z = -10.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Figure f = Spawn(c.id, {kArenaX, 0.0f, z});
    z += 6.0f;
    ASSERT_NE(f.ragdoll, nullptr);
    ASSERT_EQ(f.joints.size(), c.joints);
    ASSERT_NE(f.hips, nullptr);
    ASSERT_NE(f.head, nullptr);
    // The bones share the figure's mass: its main body's, where it has one.
    if (auto* main = f.root->GetComponent<engine::Rigidbody>()) {
      float bones = 0.0f;
      for (engine::Joint* j : f.joints)
        bones += j->GetObject().GetComponent<engine::Rigidbody>()->mass;
      // The hips are added apart, because the loop reaches only bones that carry a joint.
      bones += f.hips->GetObject().GetComponent<engine::Rigidbody>()->mass;
      EXPECT_NEAR(bones, main->mass, 1e-3f);
    }
    run->Frames(20);  // standing, animated
    // Taken before the blow, as the measure for the lying checks. The floor is at 0, so the head's
    // y is its height.
    const float height = f.head->Position().y;
    f.ragdoll->ActivateRagdoll(
        false, {glm::vec3(0, 0, c.blow), f.hips->Position() + glm::vec3(0, 0.4f, 0)});
    // The largest stretch over all frames, so a joint that parts and closes again still counts.
    std::vector<float> worst(f.joints.size(), 0.0f);
    float lowest = 1e9f;
    for (int frame = 0; frame < 180; ++frame) {
      run->Frame();
      for (size_t i = 0; i < f.joints.size(); ++i) {
        // A share of the rest length, in either direction: 0.40 at rest and 0.43 now gives 0.075,
        // over the limit of 0.05.
        const float stretch = std::abs(BoneDistance(*f.joints[i]) / f.restDistance[i] - 1.0f);
        worst[i] = std::max(worst[i], stretch);
      }
      for (engine::Rigidbody* body : f.root->GetComponentsInChildren<engine::Rigidbody>())
        if (!body->isKinematic && body->GetObject().GetComponent<engine::Joint>())
          lowest = std::min(lowest, body->WorldCenterOfMass().y);
    }
    for (size_t i = 0; i < f.joints.size(); ++i)
      EXPECT_LT(worst[i], 0.05f) << f.joints[i]->GetObject().name << " stretched from its "
                                 << f.joints[i]->connectedBody->GetObject().name;
    // Lying: the head no higher than the hips and a bone's thickness.
    EXPECT_LT(f.head->Position().y, f.hips->Position().y + 0.15f * height);
    // The check against the hips alone would pass a figure folded over with its hips still high.
    // This one is absolute: a head that stood at 1.6 must end below 0.56.
    EXPECT_LT(f.head->Position().y, 0.35f * height);
    // No bone's centre went below the floor's top.
    EXPECT_GT(lowest, 0.0f);
  }
}

TEST_F(RagdollDrop, TheKillingBlowDecidesWhichWayTheFigureFalls) {
  for (const float direction : {1.0f, -1.0f}) {
    SCOPED_TRACE(direction);
    // Opposite sides of the arena, as the first figure still lies there when the second one
    // spawns.
    Figure f = Spawn("templates/melee_enemy.json", {kArenaX, 0.0f, direction * 5.0f});
    ASSERT_NE(f.head, nullptr);
    run->Frames(20);
    const float startZ = f.root->GetTransform().Position().z;
    f.ragdoll->ActivateRagdoll(
        false, {glm::vec3(0, 0, 10.0f * direction), f.hips->Position() + glm::vec3(0, 0.4f, 0)});
    run->Frames(180);
    // Multiplying by the direction lets one check serve both: a head going from -5 to -5.8 under a
    // blow toward -z gives 0.8.
    EXPECT_GT((f.head->Position().z - startZ) * direction, 0.5f);
  }
}

TEST(BossRagdoll, ABossTheLethalCutMissesFallsLimpAndOneItCutsThroughGivesWayToItsHalves) {
  const std::vector<int> levels = LevelsHolding("templates/boss.json");
  ASSERT_FALSE(levels.empty());
  // Each case gets its own session, because the boss dies in it.
  for (const bool cutThrough : {false, true}) {
    SCOPED_TRACE(cutThrough ? "cut through" : "missed the body");
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = levels[0]});
    ASSERT_TRUE(run.WaitForLevel(levels[0]));
    auto* boss = run.App().GetWorld().FindFirstExact<game::BossBehavior>();
    ASSERT_NE(boss, nullptr);
    engine::Transform* figure = boss->GetTransform().Child(0);
    ASSERT_NE(figure, nullptr);
    engine::Transform* hips = figure->Find("Hips");
    engine::Transform* head = figure->Find("Hips/Spine/Head");
    ASSERT_TRUE(hips && head);
    // Relative to the boss's own position, since a level's ground need not lie at 0 as the arena's
    // does.
    const float standing = head->Position().y - boss->GetTransform().Position().y;
    boss->health = 0;
    // Set before the damage, so that it already holds when the lethal cut is handled.
    boss->SetBodyCutThrough(cutThrough);
    boss->TakeDamage(game::BossBehavior::kDamagePerCut);  // the lethal cut
    run.Frames(360);                                      // the slow motion and a second after it
    EXPECT_EQ(figure->GetObject().ActiveInHierarchy(), !cutThrough);
    // The figure is switched off in this case, so there is no fallen pose to measure.
    if (cutThrough) continue;
    EXPECT_LT(head->Position().y - boss->GetTransform().Position().y, 0.35f * standing);
    EXPECT_LT(head->Position().y, hips->Position().y + 0.15f * standing);
  }
}

}  // namespace
}  // namespace scenario
