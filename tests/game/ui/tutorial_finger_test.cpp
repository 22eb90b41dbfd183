#include "game/ui/tutorial_finger.h"

#include <gtest/gtest.h>

#include "game_frame_fixture.h"
#include "platform/render/line_renderer.h"

namespace game {
namespace {

using engine::Object;

class TutorialFingerTest : public testing::GameFrameFixture {
 protected:
  TutorialFingerTest() {
    handObject = &world.CreateObject("Hand");
    handObject->SetActive(false);
    hand = handObject->AddComponent<TutorialFinger>();
    Object& stroke = world.CreateObject("Stroke");
    line = stroke.AddComponent<engine::LineRenderer>();
    line->positions = {{0, 0, 0}, {3, 3, 3}};
    hand->line = line;
  }

  glm::vec3 HandAt() const { return handObject->GetTransform().Position(); }

  /// Frames at 60 per second up to `seconds` of game time, checking the stroke every frame.
  void RunTo(double seconds) {
    while (clock.GameTime() + 1e-6 < seconds) {
      Frame();
      ASSERT_EQ(line->GetPosition(0), HandAt()) << "frame " << clock.FrameCount();
      ASSERT_EQ(line->GetPosition(1), glm::vec3(3, 3, 3));
    }
  }

  /// The world loop between two markers, at (0, 5, 0) and (0, 0, 8), switched on.
  void StartWorldLoop() {
    Object& first = world.CreateObject("First");
    first.GetTransform().SetPosition({0, 5, 0});
    Object& second = world.CreateObject("Second");
    second.GetTransform().SetPosition({0, 0, 8});
    hand->slideBetweenTwo = true;
    hand->firstTransform = &first;
    hand->secondTransform = &second;
    handObject->SetActive(true);
  }

  Object* handObject;
  TutorialFinger* hand;
  engine::LineRenderer* line;
};

TEST_F(TutorialFingerTest, WorldLoopReachesEachMarkerEveryTwoSeconds) {
  StartWorldLoop();

  struct Stop {
    double time;
    glm::vec3 at;
  };
  const Stop stops[] = {{2.0, {0, 5, 0}}, {4.0, {0, 0, 8}}, {6.0, {0, 5, 0}}};
  for (const Stop& s : stops) {
    RunTo(s.time);
    SCOPED_TRACE(::testing::Message() << "at " << s.time << " s");
    EXPECT_NEAR(HandAt().y, s.at.y, 1e-3);
    EXPECT_NEAR(HandAt().z, s.at.z, 1e-3);
  }
  RunTo(7.0);  // under way to the second marker again
  EXPECT_GT(HandAt().z, 0.5f);
  EXPECT_LT(HandAt().z, 7.5f);
}

TEST_F(TutorialFingerTest, InterfaceLoopSwingsEverySecondAndNeverArrives) {
  Object& marker = world.CreateObject("Marker");
  hand->singleTransform = &marker;
  hand->firstPos = {-100, 0, 0};
  hand->secondPos = {100, 0, 0};
  handObject->SetActive(true);

  for (int second = 1; second <= 6; ++second) {
    RunTo(second);
    SCOPED_TRACE(::testing::Message() << "at " << second << " s");
    const float x = HandAt().x;
    // Odd seconds end a swing toward -100, even ones toward +100; each is cut short.
    if (second % 2 == 1) {
      EXPECT_LT(x, -50.0f);
    } else {
      EXPECT_GT(x, 50.0f);
    }
    EXPECT_LT(std::abs(x), 99.0f);
  }
}

TEST_F(TutorialFingerTest, SwitchingTheHandOffEndsTheLoopForGood) {
  StartWorldLoop();
  RunTo(2.0);
  handObject->SetActive(false);
  Frame();
  handObject->SetActive(true);
  const glm::vec3 parked = HandAt();
  RunTo(8.0);
  EXPECT_EQ(HandAt(), parked);
}

}  // namespace
}  // namespace game
