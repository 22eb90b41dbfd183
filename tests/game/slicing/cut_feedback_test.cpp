// What a cut shows besides its halves: the hit-stop (a hold of the clock, once per object in a
// dash, never for debris or inside a running stop), the glow on the new cut faces that fades
// back to the cut material, and the halves parting along the cut's normal.

#include "game/slicing/cut_feedback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/result_master.h"
#include "game/rules/tags.h"
#include "game/slicing/cap_flash.h"
#include "game/slicing/slice_controller.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/slicing/level_fixture.h"

namespace game {
namespace {

constexpr int kPropLayer = 8;
using testing::kFrame;

// The hero at the origin facing +z, its cut plane one unit up (the plane's forward, +z, is the
// normal of an ordinary cut), with the feedback beside its slicer.
class CutFeedbackTest : public testing::LevelFixture {
 protected:
  CutFeedbackTest() {
    result = world.CreateObject("ResultMaster").AddComponent<ResultMaster>();
    hero = &world.CreateObject("Hero");
    hero->tag = "Player";
    cutPlane = &world.CreateObject("CutPlane", &hero->GetTransform());
    cutPlane->GetTransform().SetLocalPosition({0, 1, 0});
    cutPlane->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    slicer = hero->AddComponent<SliceController>();
    slicer->cutPlane = cutPlane;
    feedback = hero->AddComponent<CutFeedback>();
    propMaterial->emission = {0.1f, 0.0f, 0.0f};
    Frame();
  }

  bool Cut() { return slicer->Slice(engine::LayerMask::Of(kPropLayer)) > 0; }
  std::vector<engine::Object*> Halves() const { return ObjectsTagged(tags::kHull.data()); }
  void ClearHalves() {
    for (engine::Object* half : Halves()) world.Destroy(half);
    Frame();
  }
  /// Frames until the running hold is over (at most a second).
  void RunOutHold() {
    for (int frame = 0; frame < 60 && clock.Holding(); ++frame) Frame();
  }

  ResultMaster* result = nullptr;
  engine::Object* hero = nullptr;
  engine::Object* cutPlane = nullptr;
  SliceController* slicer = nullptr;
  CutFeedback* feedback = nullptr;
};

TEST_F(CutFeedbackTest, TheFirstCutOfAnObjectHoldsTheGameForTheDesignersTime) {
  feedback->hitStopSeconds = 0.1f;
  feedback->hitStopTimeScale = 0.05f;
  MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(Cut());
  EXPECT_EQ(feedback->HitStops(), 1);
  EXPECT_FLOAT_EQ(clock.EffectiveTimeScale(), 0.05f);
  EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f) << "the shared scale is the other writers'";
  int held = 0;
  while (clock.Holding() && held < 60) {
    const double before = clock.GameTime();
    Frame();
    ++held;
    EXPECT_NEAR(clock.GameTime() - before, 0.05 * kFrame, 1e-7);
  }
  EXPECT_EQ(held, 6) << "0.1 s of real time";
  const double before = clock.GameTime();
  Frame();
  EXPECT_NEAR(clock.GameTime() - before, kFrame, 1e-7);
}

TEST_F(CutFeedbackTest, OneStopForSeveralObjectsInOneStopAndNoneForDebrisOrWithNoLength) {
  struct Case {
    const char* what;
    int props;        // cubes side by side inside the box, cut in one call
    const char* tag;  // what they are
    float seconds;    // the designer's hit-stop
    int stops;
  };
  const Case cases[] = {
      {"one prop", 1, "Sliceable", 0.065f, 1},
      {"two props in the same frame", 2, "Sliceable", 0.065f, 1},
      {"a piece of an earlier cut", 1, "LevelNumber", 0.065f, 0},
      {"no hit-stop set", 1, "Sliceable", 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearHalves();
    RunOutHold();
    feedback->hitStopSeconds = c.seconds;
    const int before = feedback->HitStops();
    for (int i = 0; i < c.props; ++i)
      MakeProp("Prop", {0.6f * static_cast<float>(i) - 0.3f * (c.props - 1), 1, 0}, c.tag,
               kPropLayer)
          .GetTransform()
          .SetLocalScale(glm::vec3(0.5f));
    ASSERT_TRUE(Cut());
    EXPECT_EQ(feedback->HitStops() - before, c.stops);
    EXPECT_EQ(clock.Holding(), c.stops > 0);
  }
}

TEST_F(CutFeedbackTest, ACutInsideARunningStopAddsNoneAndTheNextDashStopsAgain) {
  MakeProp("First", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(Cut());
  ClearHalves();  // a frame inside the stop, and a new dash at the next call
  MakeProp("Second", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(Cut());
  EXPECT_EQ(feedback->HitStops(), 1) << "reached inside the first stop";
  ClearHalves();
  RunOutHold();
  MakeProp("Third", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(Cut());
  EXPECT_EQ(feedback->HitStops(), 2);
}

TEST_F(CutFeedbackTest, TheCutFacesGlowThenTheirCutMaterialComesBack) {
  feedback->flashSeconds = 0.3f;
  feedback->flashColor = {2.0f, 1.5f, 1.0f};
  MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(Cut());
  const std::vector<engine::Object*> halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  for (engine::Object* half : halves) {
    const auto& materials = half->GetComponent<engine::MeshRenderer>()->materials;
    ASSERT_EQ(materials.size(), 2u) << "the cube's one sub-mesh and the cap";
    EXPECT_EQ(materials.front(), propMaterial) << "the body keeps its own";
    ASSERT_NE(materials.back(), propMaterial) << "the cap draws with a glowing copy";
    EXPECT_EQ(materials.back()->emission, propMaterial->emission + feedback->flashColor);
    EXPECT_TRUE(materials.back()->id.empty());
    ASSERT_NE(half->GetComponent<CapFlash>(), nullptr);
  }
  // It cools, on the real clock: a hit-stop does not keep it lit.
  float strength = 1.0f;
  const double cutAt = clock.RealTime();
  while (halves[0]->GetComponent<CapFlash>() && clock.RealTime() < cutAt + 1.0) {
    Frame();
    if (auto* flash = halves[0]->GetComponent<CapFlash>()) {
      EXPECT_LT(flash->Strength(), strength);
      strength = flash->Strength();
    }
  }
  EXPECT_NEAR(clock.RealTime() - cutAt, feedback->flashSeconds, 1.5 * kFrame);
  Frame();  // the component goes at the end of its frame
  for (engine::Object* half : halves) {
    EXPECT_EQ(half->GetComponent<engine::MeshRenderer>()->materials.back(), propMaterial);
    EXPECT_EQ(half->GetComponent<CapFlash>(), nullptr);
  }
}

// A glowing half cut again: its pieces must not keep the glow's copy for good.
TEST_F(CutFeedbackTest, AHalfCutAgainWhileGlowingLeavesNoGlowInItsPieces) {
  MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
  ASSERT_TRUE(Cut());
  Frame();
  Frame();
  RunOutHold();
  ASSERT_FALSE(Halves().empty());
  ASSERT_NE(Halves().front()->GetComponent<CapFlash>(), nullptr) << "still glowing";
  // Every half back under the plane, cut along its up axis as pieces are.
  for (engine::Object* half : Halves()) {
    half->GetTransform().SetPosition({0, 1, 0});
    half->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  }
  Frame();
  const size_t before = Halves().size();
  ASSERT_GT(slicer->Slice(engine::LayerMask::Of(SliceController::kHullLayer)), 0);
  Frame();
  ASSERT_GT(Halves().size(), before);
  for (engine::Object* piece : Halves()) {
    const auto& materials = piece->GetComponent<engine::MeshRenderer>()->materials;
    const CapFlash* flash = piece->GetComponent<CapFlash>();
    for (size_t i = 0; i + 1 < materials.size(); ++i)
      EXPECT_EQ(materials[i], propMaterial) << piece->name << " slot " << i;
    if (!flash) {
      EXPECT_EQ(materials.back(), propMaterial) << piece->name;
    }
  }
}

TEST_F(CutFeedbackTest, FreshHalvesPartAlongTheCutsNormal) {
  for (float separation : {0.0f, 2.0f}) {
    SCOPED_TRACE(separation);
    ClearHalves();
    slicer->hullSeparation = separation;
    MakeProp("Crate", {0, 1, 0}, "Sliceable", kPropLayer);
    ASSERT_TRUE(Cut());
    std::vector<engine::Object*> halves = Halves();
    ASSERT_EQ(halves.size(), 2u);
    Frame();
    // The ordinary cut's normal is +z: the upper half is the one on that side.
    std::sort(halves.begin(), halves.end(), [](engine::Object* a, engine::Object* b) {
      return a->name < b->name;  // "(lower)" before "(upper)"
    });
    const glm::vec3 lower = halves[0]->GetComponent<engine::Rigidbody>()->Velocity();
    const glm::vec3 upper = halves[1]->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(upper.z - lower.z, separation, 0.05f);
  }
}

}  // namespace
}  // namespace game
