// The aiming view: Zoom eases the follow offset's x toward its goal by 5 x frame time; while
// aiming, the framing keeps the hero and the whole aim line on screen.

#include <cmath>

#include "game/player/post_processing_controller.h"
#include "hero_fixture.h"
#include "platform/render/screen.h"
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

// The camera once moved out only 15% while aiming (its easing ran on the slowed clock) and the
// line's end was off-screen: while aiming, the hero and every point of the line are on screen.
TEST_F(AimViewTest, WhileAimingTheHeroAndTheWholeLineAreOnScreenAndTheViewComesBackAfter) {
  engine::Object& cameraObject = world.CreateObject("Main Camera");
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  virtualCamera->follow = hero;
  zoom->startValue = -8.0f;
  zoom->maxValue = -40.0f;
  StartDirectly();
  struct Case {
    const char* name;
    glm::vec2 finger;  // drag from the press point, px
  } cases[] = {{"right", {100, 0}}, {"left", {-100, 0}}, {"up", {0, 100}}, {"up left", {-70, 70}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(HoldUntil([&] { return player->canDraw; })) << c.name;
    Down(kStarterPoint);
    Move(kStarterPoint + c.finger);
    Frames(45);  // three quarters of a real second, most of it in slow motion
    ASSERT_TRUE(line->Enabled()) << c.name;
    glm::vec3 position;
    glm::quat rotation;
    virtualCamera->ComputePose(position, rotation);
    cameraObject.GetTransform().SetPosition(position);
    cameraObject.GetTransform().SetRotation(rotation);
    camera->fieldOfView = virtualCamera->fieldOfView;
    std::vector<glm::vec3> shown = line->positions;
    const glm::vec3 feet = hero->GetTransform().Position();
    shown.push_back(feet);
    shown.push_back(feet + glm::vec3(0.0f, zoom->heroHeight, 0.0f));
    for (const glm::vec3& p : shown) {
      const glm::vec3 s = camera->WorldToScreenPoint(p);
      EXPECT_TRUE(s.x >= 0 && s.x <= engine::screen::Width() && s.y >= 0 &&
                  s.y <= engine::screen::Height())
          << c.name << ": (" << p.y << ", " << p.z << ") shows at " << s.x << ", " << s.y;
    }
    Up(kStarterPoint + c.finger);
    Frames(60);
    EXPECT_NEAR(virtualCamera->followOffset.x, -8.0f, 0.05f) << c.name;
    EXPECT_NEAR(glm::length(virtualCamera->pan), 0.0f, 0.05f) << c.name;
  }
}

}  // namespace
}  // namespace game::testing
