#include "game/ui/tutorial_finger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_frame_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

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

// The start panel's hand once swung about the panel's centre: its marker, an empty element
// without a graphic, was never laid out and kept the panel's own position.
TEST_F(TutorialFingerTest, TheInterfaceLoopSwingsAboutAMarkerThatDrawsNothing) {
  auto element = [&](const char* name, Object* parent, glm::vec2 anchor) -> Object& {
    Object& o = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    auto* rect = o.AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    return o;
  };
  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  Object& panel = element("Panel", &canvas, {0.5f, 0.5f});
  auto* panelRect = panel.GetComponent<engine::ui::RectTransform>();
  panelRect->anchorMin = {0, 0};
  panelRect->anchorMax = {1, 1};
  panelRect->sizeDelta = {0, 0};
  // The hand comes first, so it starts before the marker has laid itself out.
  Object& handUi = element("Hand", &panel, {0.5f, 0.33f});
  handUi.SetActive(false);
  auto* finger = handUi.AddComponent<TutorialFinger>();
  Object& marker = element("Marker", &panel, {0.5f, 0.33f});
  finger->singleTransform = &marker;
  finger->firstPos = {-100, 0, 0};
  finger->secondPos = {100, 0, 0};
  handUi.SetActive(true);

  const glm::vec2 markerAt(270.0f, 0.33f * 1170.0f);
  float lo = 1e9f, hi = -1e9f;
  while (clock.GameTime() < 4.0) {
    Frame();
    const glm::vec3 at = handUi.GetTransform().Position();
    ASSERT_NEAR(at.y, markerAt.y, 1e-3f) << "frame " << clock.FrameCount();
    lo = std::min(lo, at.x);
    hi = std::max(hi, at.x);
  }
  EXPECT_NEAR(marker.GetTransform().Position().y, markerAt.y, 1e-3f);
  EXPECT_LT(lo, markerAt.x - 50.0f);
  EXPECT_GT(hi, markerAt.x + 50.0f);
  EXPECT_GT(lo, markerAt.x - 100.0f);
  EXPECT_LT(hi, markerAt.x + 100.0f);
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
