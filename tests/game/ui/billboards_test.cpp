/*
 * Runs a sign that turns to the camera and an object that destroys itself after a time through
 * whole frames of a headless world, and checks when each acts. The sign's rotation is judged frame
 * by frame against the number of fixed steps that Frame reports. The debris's life is measured on
 * the real clock while the time scale slows the game.
 */
#include <gtest/gtest.h>

#include "game/ui/delayed_destroy.h"
#include "game/ui/look_at_camera.h"
#include "game_frame_fixture.h"
#include "platform/render/camera.h"

namespace game {
namespace {

using engine::Object;

class LookAtCameraTest : public testing::GameFrameFixture {};

TEST_F(LookAtCameraTest, TurnsTowardTheCameraOnlyAtPhysicsSteps) {
  Object& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<engine::Camera>();
  cam.GetTransform().SetPosition({0, 0, -10});
  Object& sign = world.CreateObject("Sign");
  sign.AddComponent<LookAtCamera>();

  // The dot product is the cosine of the angle between the two directions, so 0.9999 allows the
  // sign to be off by about 0.8 degrees.
  auto facingCamera = [&] {
    glm::vec3 toCam =
        glm::normalize(cam.GetTransform().Position() - sign.GetTransform().Position());
    return glm::dot(sign.GetTransform().Forward(), toCam) > 0.9999f;
  };

  int framesWithoutStep = 0, framesWithStep = 0;
  const glm::vec3 spots[] = {{10, 0, 0},  {0, 0, 10}, {-10, 0, 0},
                             {0, 0, -10}, {7, 0, 7},  {-7, 0, 7}};
  for (int i = 0; i < 12; ++i) {
    const glm::quat before = sign.GetTransform().Rotation();
    cam.GetTransform().SetPosition(spots[i % 6]);
    // 0.01 s frames: a 0.02 s physics step comes every other frame.
    if (Frame(0.01f) == 0) {
      ++framesWithoutStep;
      EXPECT_EQ(sign.GetTransform().Rotation(), before) << "frame " << i;
    } else {
      ++framesWithStep;
      EXPECT_TRUE(facingCamera()) << "frame " << i;
    }
  }
  // Both counts must be above zero, or one branch of the loop would have checked nothing.
  EXPECT_GT(framesWithoutStep, 0);
  EXPECT_GT(framesWithStep, 0);
}

class DelayedDestroyTest : public testing::GameFrameFixture {};

TEST_F(DelayedDestroyTest, SlowMotionStretchesTheLifeInRealTime) {
  struct Case {
    float timeScale;
    double realLife;
  };
  // The timer counts scaled time: 2 s at scale 0.1 lasts 2 / 0.1 = 20 real seconds, checked at
  // 19.8 and 20.2.
  for (const Case& c : {Case{1.0f, 2.0}, Case{0.1f, 20.0}}) {
    SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale);
    clock.SetTimeScale(c.timeScale);
    const double born = clock.RealTime();
    Object& debris = world.CreateObject("Debris");
    debris.AddComponent<DelayedDestroy>()->timer = 2.0f;
    engine::Ref<Object> alive = &debris;
    engine::Ref<Object> child = &world.CreateObject("Child2", &debris.GetTransform());

    RunUntilReal(born + c.realLife * 0.99);
    EXPECT_TRUE(alive);
    RunUntilReal(born + c.realLife * 1.01);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(child);
  }
}

}  // namespace
}  // namespace game
