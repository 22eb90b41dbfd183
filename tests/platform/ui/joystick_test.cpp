/*
 * Checks how a joystick turns a finger's screen position into an input vector of length at most
 * one. The vector is the finger's offset from the background's centre, divided per axis by the
 * background's half size and then capped, and the handle is moved to match. Some tests call the
 * stick directly with hand-made events; one sends pointer input through StickArea, which finds the
 * stick with Joystick::Current() and so needs an enabled one.
 */
#include "platform/ui/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/drag_handler.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_up_handler.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// What the game's touch area does: place the stick on press, feed drags, release.
class StickArea : public Component,
                  public IPointerDownHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
 public:
  // Places the stick and nothing more, so the vector stays zero until the first drag arrives.
  void OnPointerDown(PointerEventData& e) override { Joystick::Current()->Place(e.position); }
  void OnDrag(PointerEventData& e) override { Joystick::Current()->OnDrag(e); }
  void OnPointerUp(PointerEventData& e) override { Joystick::Current()->OnPointerUp(e); }
};

class JoystickTest : public UiFixture {
 protected:
  JoystickTest() {
    Object& canvas = MakeCanvas("Canvas");
    area = &MakeImage("StickArea", canvas, {0.5f, 0.5f}, {0, 0}, {540, 1170});
    area->GetObject().AddComponent<StickArea>();
    RectTransform& root = MakeRect("Joystick", canvas, {0, 0}, {100, 100}, {200, 200});
    // Wider than tall, so the two axes are divided by different half sizes (100 and 50).
    background = &MakeRect("Background", root.GetObject(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    handle = &MakeRect("Handle", background->GetObject(), {0.5f, 0.5f}, {0, 0}, {40, 40});
    stick = root.GetObject().AddComponent<Joystick>();
    stick->background = background;
    stick->handle = handle;
  }

  PointerEventData At(glm::vec2 p) {
    PointerEventData e;
    e.position = p;
    return e;
  }

  Image* area;
  RectTransform* background;
  RectTransform* handle;
  Joystick* stick;
};

TEST_F(JoystickTest, InputVectorIsTheOffsetOverHalfTheBackgroundCappedAtLengthOne) {
  struct Case {
    const char* name;
    glm::vec2 finger;  // relative to the placement point
    // Worked out by hand: (30, -30) / (100, 50) is (0.3, -0.6), short enough to keep. (200, 100)
    // gives (2, 2), whose length of 2.83 is scaled down to 1, so both parts become 0.707.
    glm::vec2 expected;
  } cases[] = {
      {"centre", {0, 0}, {0, 0}},
      {"inside, right", {50, 0}, {0.5f, 0}},
      {"inside, up", {0, 25}, {0, 0.5f}},
      {"inside, both axes", {30, -30}, {0.3f, -0.6f}},
      {"on the right edge", {100, 0}, {1, 0}},
      {"on the bottom edge", {0, -50}, {0, -1}},
      {"beyond the edge", {300, 0}, {1, 0}},
      {"beyond, diagonal", {200, 100}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
      {"beyond, mostly up", {-20, 400}, {-0.2f / std::sqrt(64.04f), 8.0f / std::sqrt(64.04f)}},
  };
  const glm::vec2 place{270, 585};
  for (const Case& c : cases) {
    PointerEventData e = At(place);
    // Puts the stick's centre at place, so the finger offset is measured from there.
    stick->OnPointerDown(e);
    e.position = place + c.finger;
    stick->OnDrag(e);
    glm::vec2 v = stick->InputVector();
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.name;
    EXPECT_LE(glm::length(v), 1.0f) << c.name;
    // At or past the edge the length has to be one, not merely at most one. Dividing by the half
    // sizes puts the edge at length 1 in every direction.
    if (glm::length(c.finger / glm::vec2(100, 50)) >= 1.0f) {
      EXPECT_FLOAT_EQ(glm::length(v), 1.0f) << c.name;
    }
    // The stick's vertical axis becomes z, and y stays 0.
    EXPECT_EQ(stick->Direction(), glm::vec3(v.x, 0, v.y)) << c.name;
    EXPECT_EQ(stick->Horizontal(), v.x);
    EXPECT_EQ(stick->Vertical(), v.y);
    // The handle follows within the background's half size.
    EXPECT_NEAR(handle->anchoredPosition.x, v.x * 100, 1e-3f) << c.name;
    // Until the cap applies, the handle sits right under the finger: (0, 25) gives v.y = 0.5, and
    // 0.5 * 50 = 25.
    EXPECT_NEAR(handle->anchoredPosition.y, v.y * 50, 1e-3f) << c.name;

    stick->OnPointerUp(e);
    EXPECT_EQ(stick->InputVector(), glm::vec2(0, 0)) << c.name;
    EXPECT_EQ(handle->anchoredPosition, glm::vec2(0, 0)) << c.name;
  }
}

TEST_F(JoystickTest, PlacementPutsTheStickUnderTheFinger) {
  stick->Place({123, 456});
  EXPECT_NEAR(stick->GetTransform().Position().x, 123, 1e-3f);
  EXPECT_NEAR(stick->GetTransform().Position().y, 456, 1e-3f);
  EXPECT_NEAR(background->GetWorldRect().Center().x, 123, 1e-3f);
  EXPECT_NEAR(background->GetWorldRect().Center().y, 456, 1e-3f);
  // Moving the stick's transform directly works the same way.
  stick->GetTransform().SetPosition({200, 300, 0});
  PointerEventData e = At({250, 300});
  // No press came first, so the offset is taken from where the background is now: (250 - 200) /
  // 100 = 0.5.
  stick->OnDrag(e);
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, DeadZoneZeroesShortVectors) {
  stick->deadZone = 0.2f;
  PointerEventData e = At({270, 585});
  stick->OnPointerDown(e);
  e.position = {270 + 10, 585};
  stick->OnDrag(e);
  // 10 / 100 = 0.1 is below the dead zone of 0.2.
  EXPECT_EQ(stick->InputVector(), glm::vec2(0, 0));
  e.position = {270 + 30, 585};
  stick->OnDrag(e);
  // Above the dead zone the vector is passed on unchanged; rescaling it would give (0.3 - 0.2) /
  // 0.8 = 0.125.
  EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-5f);
}

TEST_F(JoystickTest, PointerEventsReachTheStickThroughTheTouchArea) {
  Down({100, 200});
  EXPECT_NEAR(stick->GetTransform().Position().x, 100, 1e-3f);
  EXPECT_EQ(stick->InputVector(), glm::vec2(0, 0));
  Move({150, 200});
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
  Move({100, 200 + 500});
  // 500 / 50 = 10, capped to 1.
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-6f);
  Up({100, 200 + 500});
  EXPECT_EQ(stick->InputVector(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, CurrentIsTheOneLiveStick) {
  EXPECT_EQ(Joystick::Current(), stick);
  stick->SetEnabled(false);
  EXPECT_EQ(Joystick::Current(), nullptr);
  stick->SetEnabled(true);
  EXPECT_EQ(Joystick::Current(), stick);
  world.Destroy(&stick->GetObject());
  // Completes the destruction; from here on Current() must not return the dead stick.
  world.EndOfFrame();
  EXPECT_EQ(Joystick::Current(), nullptr);
}

}  // namespace
}  // namespace engine::ui
