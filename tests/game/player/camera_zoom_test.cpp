// The aiming view: the follow offset's x eases toward its goal by 5 x frame time, the overlay by
// 4 x frame time, both on the scaled clock.

#include <cmath>

#include "hero_fixture.h"
#include "tests/support/test_world.h"

namespace game::testing {
namespace {

TEST(CameraZoom, EasesTheFollowOffsetXTowardTheClampedGoal) {
  struct Case {
    const char* name;
    bool allow;
    float startValue, maxValue;
    float x0, value, dt;
    float expected;
  } cases[] = {
      {"off: the camera never moves", false, -16, -12, -16, -12, 0.1f, -16},
      {"above the upper bound", true, -16, -12, -16, 0, 1 / 60.0f, -16 + 4 * (5 / 60.0f)},
      {"below the lower bound", true, -16, -12, -12, -30, 1 / 60.0f, -12 - 4 * (5 / 60.0f)},
      {"lower bound first when the bounds cross", true, -10, -12, -16, -11, 1 / 60.0f,
       -16 + 6 * (5 / 60.0f)},
      {"a frame of 0.2 s reaches the goal", true, -16, -12, -16, -12, 0.2f, -12},
      {"longer frames do not overshoot", true, -16, -12, -16, -12, 0.3f, -12},
  };
  for (const Case& c : cases) {
    kestrune::testing::TestWorld world;
    engine::Clock clock;
    world.Context().Provide(clock);
    engine::Object& vcamObject = world.CreateObject("CM vcam");
    vcamObject.SetActive(false);
    auto* vcam = vcamObject.AddComponent<engine::VirtualCamera>();
    vcam->followOffset = {c.x0, 2.0f, 3.0f};
    auto* zoom = world.CreateObject("Hero").AddComponent<CameraZoom>();
    zoom->cm_Virtual = vcam;
    zoom->allow = c.allow;
    zoom->startValue = c.startValue;
    zoom->maxValue = c.maxValue;
    clock.BeginFrame(c.dt);
    world.RunStarts();
    EXPECT_TRUE(vcamObject.ActiveSelf()) << c.name;
    zoom->Zoom(c.value);
    EXPECT_NEAR(vcam->followOffset.x, c.expected, 1e-5f) << c.name;
    EXPECT_EQ(vcam->followOffset.y, 2.0f) << c.name;
    EXPECT_EQ(vcam->followOffset.z, 3.0f) << c.name;
  }
}

TEST(PostProcessingController, SetsTheVolumeWeight) {
  kestrune::testing::TestWorld world;
  engine::Object& o = world.CreateObject("Post");
  auto* volume = o.AddComponent<engine::PostProcessVolume>();
  auto* controller = o.AddComponent<PostProcessingController>();
  controller->postProcessVolume = volume;
  controller->ChangePostProcessValue(0.25f);
  EXPECT_FLOAT_EQ(volume->weight, 0.25f);
  controller->EnablePostProcess();
  EXPECT_FLOAT_EQ(volume->weight, 0.25f);
}

using AimViewTest = HeroFixture;

TEST_F(AimViewTest, AimingEasesTheCameraInAndTheOverlayUpTenTimesSlowerInSlowMotion) {
  StartDirectly();
  ASSERT_TRUE(virtualCamera->GetObject().ActiveSelf());
  virtualCamera->followOffset.x = zoom->startValue;
  overlay->alpha = 0.0f;

  // Six frames at full speed: the wind-up's pause event comes later (0.25 s of clip at speed 2).
  Down(kStarterPoint);
  Frames(5);
  ASSERT_FLOAT_EQ(clock.TimeScale(), 1.0f);
  const float zoomKeep = std::pow(1.0f - 5.0f * kFrame, 6.0f);
  const float fadeKeep = std::pow(1.0f - 4.0f * kFrame, 6.0f);
  EXPECT_NEAR(virtualCamera->followOffset.x, -12.0f - 4.0f * zoomKeep, 1e-4f);
  EXPECT_NEAR(overlay->alpha, 1.0f - fadeKeep, 1e-4f);

  ASSERT_TRUE(HoldUntil([&] { return clock.TimeScale() < 1.0f; }));
  const float x0 = virtualCamera->followOffset.x;
  const float a0 = overlay->alpha;
  Frames(10);
  const float slowZoomKeep = std::pow(1.0f - 5.0f * kFrame * 0.1f, 10.0f);
  const float slowFadeKeep = std::pow(1.0f - 4.0f * kFrame * 0.1f, 10.0f);
  EXPECT_NEAR(virtualCamera->followOffset.x, -12.0f + (x0 + 12.0f) * slowZoomKeep, 1e-4f);
  EXPECT_NEAR(overlay->alpha, 1.0f + (a0 - 1.0f) * slowFadeKeep, 1e-4f);

  // The release hides the line: from then on both ease back.
  Up(kStarterPoint);
  const float x1 = virtualCamera->followOffset.x;
  const float a1 = overlay->alpha;
  Frame();
  EXPECT_NEAR(virtualCamera->followOffset.x, -16.0f + (x1 + 16.0f) * (1.0f - 5.0f * kFrame), 1e-4f);
  EXPECT_NEAR(overlay->alpha, a1 * (1.0f - 4.0f * kFrame), 1e-4f);
}

}  // namespace
}  // namespace game::testing
