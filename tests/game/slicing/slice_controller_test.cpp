#include "game/slicing/slice_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/economy/inventory.h"
#include "game/economy/shop.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/rules/game_rules.h"
#include "game/rules/tags.h"
#include "platform/core/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/joint.h"
#include "platform/physics/mesh_collider.h"
#include "tests/game/slicing/level_fixture.h"

namespace game {
namespace {

constexpr int kPropLayer = 8;

// The hero at the origin facing +z, with its cut plane one unit up: the plane's forward (+z)
// is the normal of an ordinary cut and its up (+y) the normal for cutting pieces again. The
// search box has half-extents (0.5, 0.5, 0.5).
class SliceControllerTest : public testing::LevelFixture {
 protected:
  SliceControllerTest() {
    result = world.CreateObject("ResultMaster").AddComponent<ResultMaster>();
    rank = world.CreateObject("RankMaster").AddComponent<RankMaster>();
    inventory = std::make_shared<Inventory>();
    shop = world.CreateObject("Shop").AddComponent<Shop>();
    shop->_inventory = inventory;

    hero = &world.CreateObject("Hero");
    hero->tag = "Player";
    cutPlane = &world.CreateObject("CutPlane", &hero->GetTransform());
    cutPlane->GetTransform().SetLocalPosition({0, 1, 0});
    cutPlane->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    player = hero->AddComponent<PlayerInput>();
    player->sliceLayer = engine::LayerMask::Of(kPropLayer);
    slicer = hero->AddComponent<SliceController>();
    slicer->cutPlane = cutPlane;
    slicer->slicedMaterial = cutFace;
  }

  /// Both halves made since the fixture began (active or hidden).
  std::vector<engine::Object*> Halves() const { return ObjectsTagged("LevelNumber", true); }

  ResultMaster* result = nullptr;
  RankMaster* rank = nullptr;
  Shop* shop = nullptr;
  std::shared_ptr<Inventory> inventory;
  engine::Object* hero = nullptr;
  engine::Object* cutPlane = nullptr;
  PlayerInput* player = nullptr;
  SliceController* slicer = nullptr;
  engine::MaterialPtr cutFace = NamedMaterial("materials/cut.json");
};

TEST_F(SliceControllerTest, ADashFrameSplitsAPropIntoTwoDebrisHalvesAndPaysPointsAndCoins) {
  engine::Ref<engine::Object> prop = &MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  Frame();  // starts everything
  player->canCut = true;
  Frame();
  player->canCut = false;

  EXPECT_FALSE(prop) << "the source goes at the end of the frame of its split";
  std::vector<engine::Object*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  for (engine::Object* half : halves) {
    EXPECT_EQ(half->layer, 9);
    EXPECT_TRUE(half->ActiveInHierarchy());
    auto* body = half->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(body->interpolation, engine::RigidbodyInterpolation::Interpolate);
    auto* collider = half->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex);
    EXPECT_GT(collider->HullPointCount(), 3);
  }
  EXPECT_FLOAT_EQ(rank->TargetRankPoints(), Rules().PointsFor(tags::kSliceable));
  EXPECT_EQ(inventory->coins, Rules().coinsPerCut) << "one cut pays once";

  // The push along the hero's facing: 5 units of momentum on a body of mass 1.
  Frame();
  for (engine::Object* half : Halves())
    EXPECT_NEAR(half->GetComponent<engine::Rigidbody>()->Velocity().z, 5.0f, 0.5f);
}

TEST_F(SliceControllerTest, AnOrdinaryCutUsesThePlanesForwardAxisAndAPieceItsUpAxis) {
  struct Case {
    const char* tag;
    int axis;     // the world axis the halves are split along
    bool scores;  // the cut adds the rank points of a prop
  };
  for (const Case& c :
       {Case{"Sliceable", 2, true}, Case{"LevelNumber", 1, false}, Case{"Chair", 2, false}}) {
    SCOPED_TRACE(c.tag);
    for (engine::Object* o : world.AllObjects())
      if (o->tag == "LevelNumber") world.Destroy(o);
    Frame();
    const float before = rank->TargetRankPoints();
    MakeProp("Prop", {0, 1, 0}, c.tag, kPropLayer);
    ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
    EXPECT_FLOAT_EQ(rank->TargetRankPoints() - before,
                    c.scores ? Rules().PointsFor(tags::kSliceable) : 0.0f);

    std::vector<engine::Object*> halves = Halves();
    ASSERT_EQ(halves.size(), 2u);
    // Halves keep the source's pose; their meshes lie on either side of the plane at 1 on y
    // and 0 on z.
    const float planeAt = c.axis == 1 ? 1.0f : 0.0f;
    float sides[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      const engine::Mesh& mesh = *halves[i]->GetComponent<engine::MeshFilter>()->mesh;
      glm::vec3 centre = halves[i]->GetTransform().TransformPoint(mesh.bounds.Center());
      glm::vec3 extent = mesh.bounds.Extents();
      sides[i] = centre[c.axis] - planeAt;
      EXPECT_NEAR(extent[c.axis], 0.25f, 1e-4f) << "half of a unit cube on the cut axis";
    }
    EXPECT_LT(sides[0] * sides[1], 0.0f) << "one half on each side";
    Frame();
  }
}

// An object with a renderer shows its own material on the cut face; the cut material is for
// objects without one. The halves keep every material of the source.
TEST_F(SliceControllerTest, TheCutFaceShowsTheRenderersMaterialElseTheSlicedMaterial) {
  const struct {
    const char* name;
    bool withRenderer;
    bool withSlicedMaterial;
    engine::MaterialPtr body;  // the halves' first material
    engine::MaterialPtr cap;   // their last
  } cases[] = {
      {"painted", true, true, propMaterial, propMaterial},
      {"bare", false, true, cutFace, cutFace},
      {"painted, no cut material", true, false, propMaterial, propMaterial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    slicer->slicedMaterial = c.withSlicedMaterial ? cutFace : nullptr;
    MakeProp("Prop", {0, 1, 0}, "Sliceable", kPropLayer, c.withRenderer);
    ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
    ASSERT_EQ(Halves().size(), 2u);
    for (engine::Object* half : Halves()) {
      const auto& materials = half->GetComponent<engine::MeshRenderer>()->materials;
      ASSERT_EQ(materials.size(), 2u) << "the cube's one sub-mesh and the cap";
      EXPECT_EQ(materials.front(), c.body);
      EXPECT_EQ(materials.back(), c.cap);
    }
    Frame();
    for (engine::Object* half : Halves()) world.Destroy(half);
    Frame();
  }
}

TEST_F(SliceControllerTest, NothingToCutReturnsFalseAndChangesNothing) {
  // Empty box; a prop outside it; a prop on a layer outside the mask; a collider without a mesh.
  MakeProp("Far", {0, 5, 0}, "Sliceable", kPropLayer);
  MakeProp("OtherLayer", {0, 1, 0}, "Sliceable", kPropLayer + 1);
  Frame();
  EXPECT_FALSE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));

  engine::Object& ghost = world.CreateObject("Ghost");
  ghost.tag = "Sliceable";
  ghost.layer = kPropLayer;
  ghost.GetTransform().SetPosition({0, 1, 0});
  ghost.AddComponent<engine::BoxCollider>();
  EXPECT_FALSE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
  Frame();

  EXPECT_TRUE(Halves().empty());
  EXPECT_FLOAT_EQ(rank->TargetRankPoints(), 0.0f);
  EXPECT_NE(world.FindObject("Ghost"), nullptr);
  EXPECT_NE(world.FindObject("OtherLayer"), nullptr);
}

TEST_F(SliceControllerTest, EveryColliderInTheBoxIsHandledInOneCall) {
  engine::Ref<engine::Object> first = &MakeProp("First", {0, 1, -0.2f}, "Sliceable", kPropLayer);
  engine::Ref<engine::Object> second = &MakeProp("Second", {0, 1, 0.2f}, "Sliceable", kPropLayer);
  Frame();
  EXPECT_EQ(slicer->Slice(engine::LayerMask::Of(kPropLayer)), 2);
  EXPECT_EQ(Halves().size(), 4u);
  Frame();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(slicer->Slice(engine::LayerMask::Of(kPropLayer)), 0);
}

// Between two calls of a dash the hero may move farther than the box is long (a slow frame);
// what the box passed over on the way is cut all the same, and nothing beside or beyond it.
TEST_F(SliceControllerTest, ADashCutsWhatTheBoxPassedBetweenTwoCallsAndNothingElse) {
  struct Case {
    const char* what;
    bool beginDash;    // the dash starts at z 0 (else: a call there in the frame before)
    bool gapBefore;    // frames without a call before the one at z 6
    int expectedCuts;  // of the three props between z 0 and z 6
  };
  const Case cases[] = {
      {"a dash from z 0 to z 6", true, false, 3},
      {"calls in consecutive frames", false, false, 3},
      {"a lone call at z 6: only the box there", false, true, 0},
  };
  const engine::LayerMask mask = engine::LayerMask::Of(kPropLayer) | engine::LayerMask::Of(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (engine::Object* o : world.AllObjects())
      if (o->tag == "LevelNumber" || o->tag == "Sliceable") world.Destroy(o);
    hero->GetTransform().SetPosition({0, 0, 0});
    Frame();
    std::vector<engine::Ref<engine::Object>> between;
    for (float z : {1.5f, 3.0f, 4.5f})
      between.emplace_back(&MakeProp("Between", {0, 1, z}, "Sliceable", kPropLayer));
    engine::Ref<engine::Object> beyond = &MakeProp("Beyond", {0, 1, 8}, "Sliceable", kPropLayer);
    engine::Ref<engine::Object> aside = &MakeProp("Aside", {3, 1, 3}, "Sliceable", kPropLayer);
    Frame();

    if (c.beginDash)
      slicer->BeginDash();
    else
      EXPECT_EQ(slicer->Slice(mask), 0);
    if (c.gapBefore) Frame();
    Frame();
    hero->GetTransform().SetPosition({0, 0, 6});
    EXPECT_EQ(slicer->Slice(mask), c.expectedCuts);
    // The fresh pieces lie in the box's path, but the dash that made them leaves them alone.
    EXPECT_EQ(slicer->Slice(mask), 0);
    Frame();
    int cut = 0;
    for (const auto& o : between) cut += !o;
    EXPECT_EQ(cut, c.expectedCuts);
    EXPECT_TRUE(beyond && aside);
    EXPECT_EQ(Halves().size(), 2u * c.expectedCuts);
  }
}

TEST_F(SliceControllerTest, OnABossLevelTheSourceStaysAndTheHalvesAreHiddenAndKinematic) {
  result->bossLevel = true;
  engine::Ref<engine::Object> prop = &MakeProp("Pillar", {0, 1, 0}, "Sliceable", kPropLayer);
  Frame();
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
  Frame();
  ASSERT_TRUE(prop);
  EXPECT_TRUE(prop->ActiveInHierarchy());
  std::vector<engine::Object*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  for (engine::Object* half : halves) {
    EXPECT_EQ(half->layer, 13);
    EXPECT_FALSE(half->ActiveSelf());
    EXPECT_TRUE(half->GetComponent<engine::Rigidbody>()->isKinematic);
  }
}

// On a boss level the source stays in place, so without a memory of the dash it would be split
// on every frame of it, adding two hidden halves and paying points and coins each time.
TEST_F(SliceControllerTest, ABossLevelSplitsAGivenObjectOncePerDash) {
  result->bossLevel = true;
  engine::Ref<engine::Object> pillar = &MakeProp("Pillar", {0, 1, 0}, "Sliceable", kPropLayer);
  engine::Ref<engine::Object> crate = &MakeProp("Crate", {0, 1, 0.3f}, "Sliceable", kPropLayer);
  Frame();
  const int coins = inventory->coins;
  player->canCut = true;  // one dash of six frames
  for (int i = 0; i < 6; ++i) Frame();
  player->canCut = false;
  Frame();
  EXPECT_EQ(Halves().size(), 4u) << "each object split once";
  EXPECT_NEAR(rank->TargetRankPoints(), 40.0f, 1.0f) << "points for two splits, less the drain";
  EXPECT_EQ(inventory->coins, coins + 10) << "coins for the two cuts";
  EXPECT_TRUE(pillar && crate);

  // The next dash may split them again.
  player->canCut = true;
  Frame();
  player->canCut = false;
  EXPECT_EQ(Halves().size(), 8u);
  EXPECT_EQ(inventory->coins, coins + 20);
}

// The wait before the shrink is real time; the shrink itself is 2 s of game time.
class DebrisLifetimeTest : public SliceControllerTest,
                           public ::testing::WithParamInterface<float> {};

TEST_P(DebrisLifetimeTest, HalvesShrinkAwayTenRealSecondsAfterTheCut) {
  const float timeScale = GetParam();
  MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  Frame();
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
  const double cutAt = clock.RealTime();
  std::vector<engine::Ref<engine::Object>> halves;
  for (engine::Object* half : Halves()) halves.emplace_back(half);
  ASSERT_EQ(halves.size(), 2u);
  clock.SetTimeScale(timeScale);

  RunUntilRealTime(cutAt + 9.9);
  for (const auto& half : halves) {
    ASSERT_TRUE(half);
    EXPECT_FLOAT_EQ(half->GetTransform().LocalScale().x, 1.0f) << "still whole before 10 s";
  }
  RunUntilRealTime(cutAt + 10.2);
  for (const auto& half : halves) {
    ASSERT_TRUE(half);
    EXPECT_LT(half->GetTransform().LocalScale().y, 1.0f) << "shrinking after 10 s";
  }
  const double shrinkRealSeconds = 2.0 / timeScale;
  RunUntilRealTime(cutAt + 10.0 + shrinkRealSeconds - 0.2);
  for (const auto& half : halves) EXPECT_TRUE(half) << "the shrink runs on game time";
  RunUntilRealTime(cutAt + 10.0 + shrinkRealSeconds + 0.2);
  for (const auto& half : halves) EXPECT_FALSE(half);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, DebrisLifetimeTest, ::testing::Values(1.0f, 0.1f));

TEST_F(SliceControllerTest, APieceCutAgainBeforeItShrinksLeavesNoDanglingShrink) {
  MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
  Frame();
  Frame();
  // The next dash cuts the pieces again (layer 9 now) straight away.
  ASSERT_EQ(slicer->Slice(engine::LayerMask::Of(9)), 2);
  Frame();
  EXPECT_EQ(Halves().size(), 4u);
  RunUntilRealTime(13.0);
  EXPECT_TRUE(Halves().empty());
}

TEST_F(SliceControllerTest, JointsGoWithTheBodiesACutRemoves) {
  // A crate hinged to a kinematic post: the cut takes the crate, and its joint with it.
  engine::Object& post = world.CreateObject("Post");
  post.GetTransform().SetPosition({0, 3, 0});
  post.AddComponent<engine::BoxCollider>();
  post.AddComponent<engine::Rigidbody>()->isKinematic = true;
  engine::Object& crate = MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  crate.AddComponent<engine::Rigidbody>()->useGravity = false;
  auto* hinge = crate.AddComponent<engine::HingeJoint>();
  hinge->connectedBody = post.GetComponent<engine::Rigidbody>();
  hinge->anchor = {0, 2, 0};
  Frame();
  Frame();  // the first frame takes no physics step
  ASSERT_EQ(physics.ActiveJointCount(), 1u);
  player->canCut = true;
  Frame();
  player->canCut = false;
  Frame();
  EXPECT_EQ(physics.JointCount(), 0u);
  EXPECT_EQ(physics.ActiveJointCount(), 0u);

  // Two halves welded together hold while they fly, and their joint goes when they do.
  std::vector<engine::Object*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  halves[1]->AddComponent<engine::FixedJoint>()->connectedBody =
      halves[0]->GetComponent<engine::Rigidbody>();
  Frame();
  Frame();
  EXPECT_EQ(physics.ActiveJointCount(), 1u);
  const glm::vec3 apart =
      halves[1]->GetTransform().Position() - halves[0]->GetTransform().Position();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(glm::distance(
                halves[1]->GetTransform().Position() - halves[0]->GetTransform().Position(), apart),
            0.02f);
  RunUntilRealTime(clock.RealTime() + SliceController::kHullLifetime +
                   SliceController::kHullShrinkTime + 0.5);
  EXPECT_TRUE(Halves().empty());
  EXPECT_EQ(physics.JointCount(), 0u);
  EXPECT_EQ(physics.ActiveJointCount(), 0u);
}

TEST_F(SliceControllerTest, PastTheCapOfWholeHalvesTheOldestShrinkAwayFirst) {
  slicer->maxLiveHalves = 3;
  MakeProp("First", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
  std::vector<engine::Ref<engine::Object>> first;
  for (engine::Object* half : Halves()) first.emplace_back(half);
  Frame();
  MakeProp("Second", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kPropLayer)));
  std::vector<engine::Ref<engine::Object>> second;
  for (engine::Object* half : Halves())
    if (std::none_of(first.begin(), first.end(), [&](const auto& f) { return f.Get() == half; }))
      second.emplace_back(half);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  RunUntilRealTime(clock.RealTime() + 1.0);
  // Four halves, three may stay whole: the first cut's first half shrinks, the rest wait.
  int shrinking = 0;
  for (const auto& half : first) shrinking += half && half->GetTransform().LocalScale().x < 1.0f;
  for (const auto& half : second) EXPECT_FLOAT_EQ(half->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(shrinking, 1);
  RunUntilRealTime(clock.RealTime() + 1.5);
  EXPECT_EQ(Halves().size(), 3u);  // the shrink ended with the half destroyed
  RunUntilRealTime(13.5);
  EXPECT_TRUE(Halves().empty());  // the others kept their own ten seconds
}

}  // namespace
}  // namespace game
