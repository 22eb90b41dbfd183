/*
 * Checks how anchors, pivot, size and the parent's rect resolve to a rectangle in screen pixels,
 * with y growing upwards, and how that layout stays in step with the object's transform. Elements
 * are placed on a 540 x 1170 screen and compared with pixel values worked out by hand. Position
 * can be driven from two sides, the anchored position or the transform, and several tests change
 * one and read the other. Some read the rect once and drop the result, so that the later change
 * meets an element already laid out.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// Compares each edge within a thousandth of a pixel, which absorbs float rounding; the label names
// the failing case.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

class RectLayout : public UiFixture {};

// The size is added to the span between the anchors, so a negative size leaves margins. For "top
// bar" the span is 540 x 0: the width is 540 - 20 = 520 and the height 80. The pivot is at the top
// centre, 10 below the screen's top edge, which gives x from 10 to 530 and y from 1080 to 1160.
TEST_F(RectLayout, AnchorsPivotAndSizeAgainstTheScreen) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 min, max;
  } cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {220, 560},
       {320, 610}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {430, 1100}, {530, 1150}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 1170}},
      {"stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -100},
       {20, 50},
       {520, 1120}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 80}, {10, 1080}, {530, 1160}},
      {"pivot at top-left",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {100, 50},
       {270, 535},
       {370, 585}},
      {"offset from centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {-70, 15},
       {40, 40},
       {180, 580},
       {220, 620}},
  };
  Object& canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    RectTransform& rt = MakeRect(c.name, canvas, c.anchorMin, c.position, c.size, c.pivot);
    // MakeRect sets both anchors to the same point, so the stretched cases need their own
    // anchorMax before the rect is first read.
    rt.anchorMax = c.anchorMax;
    ExpectRect(rt.GetWorldRect(), c.min, c.max, c.name);
    // The object's position is the pivot point in screen pixels.
    glm::vec3 p = rt.GetTransform().Position();
    // For "top bar" the pivot (0.5, 1) gives (270, 1160), the middle of the top edge.
    glm::vec2 pivotPoint = glm::mix(c.min, c.max, c.pivot);
    EXPECT_NEAR(p.x, pivotPoint.x, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, pivotPoint.y, 1e-3f) << c.name;
    EXPECT_EQ(p.z, 0.0f) << c.name;
  }
}

TEST_F(RectLayout, ChildrenResolveAgainstTheirParentRect) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas, {0, 0}, {100, 200}, {200, 100}, {0, 0});
  ExpectRect(panel.GetWorldRect(), {100, 200}, {300, 300}, "panel");
  // Anchor and pivot are both the top-right corner, so the child hangs inward from the panel's
  // corner at (300, 300).
  RectTransform& corner = MakeRect("Corner", panel.GetObject(), {1, 1}, {0, 0}, {50, 20}, {1, 1});
  ExpectRect(corner.GetWorldRect(), {250, 280}, {300, 300}, "top-right child");
  RectTransform& fill = MakeRect("Fill", panel.GetObject(), {0, 0}, {0, 0}, {-10, -10});
  // The anchors now span x 100 to 200 and y 200 to 300. The size of -10 with a centred pivot takes
  // 5 pixels off each side.
  fill.anchorMax = {0.5f, 1};
  ExpectRect(fill.GetWorldRect(), {105, 205}, {195, 295}, "left-half stretch with margins");
}

TEST_F(RectLayout, LocalScaleScalesTheRectAndItsChildrenAboutThePivot) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  panel.GetTransform().SetLocalScale({2, 2, 1});
  ExpectRect(panel.GetWorldRect(), {170, 485}, {370, 685}, "scaled panel");
  // The local size ignores the scale; only the world rect doubles, from 100 to 200 pixels a side.
  EXPECT_EQ(panel.LocalSize(), glm::vec2(100, 100));
  RectTransform& corner = MakeRect("Corner", panel.GetObject(), {1, 1}, {0, 0}, {10, 10}, {1, 1});
  // The child inherits the scale: its 10 x 10 covers 20 x 20 on screen, still pinned to the
  // panel's corner at (370, 685).
  ExpectRect(corner.GetWorldRect(), {350, 665}, {370, 685}, "child of a scaled panel");
}

TEST_F(RectLayout, PixelAdjustedRectRoundsToWholePixels) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& rt = MakeRect("Marker", canvas, {0, 0}, {10.3f, 20.6f}, {40.4f, 30.2f}, {0, 0});
  Rect r = rt.GetPixelAdjustedRect();
  // The edges are rounded, not the size: the right edge 10.3 + 40.4 = 50.7 becomes 51, so the
  // width is 41 although 40.4 alone would round to 40.
  EXPECT_EQ(r.min, glm::vec2(10, 21));
  EXPECT_EQ(r.max, glm::vec2(51, 51));
}

TEST_F(RectLayout, MovingTheTransformMovesTheRect) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& rt = MakeRect("Marker", canvas, {0, 0}, {50, 50}, {20, 10});
  rt.GetWorldRect();
  rt.GetTransform().SetPosition({300, 400, 0});
  ExpectRect(rt.GetWorldRect(), {290, 395}, {310, 405}, "after SetPosition");
  // The move is carried back into anchoredPosition. With the anchor at the screen's origin, the
  // two hold the same numbers.
  EXPECT_NEAR(rt.anchoredPosition.x, 300, 1e-3f);
  EXPECT_NEAR(rt.anchoredPosition.y, 400, 1e-3f);
}

TEST_F(RectLayout, AnchoredPositionWinsWhenBothChanged) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& rt = MakeRect("Marker", canvas, {0, 0}, {50, 50}, {20, 10});
  rt.GetWorldRect();
  rt.GetTransform().SetPosition({300, 400, 0});
  rt.anchoredPosition = {60, 70};
  // Both the transform and the field changed since the last read. The field wins, and the
  // transform is pulled to (60, 70) as well.
  ExpectRect(rt.GetWorldRect(), {50, 65}, {70, 75}, "anchoredPosition set last");
  EXPECT_NEAR(rt.GetTransform().Position().x, 60, 1e-3f);
}

TEST_F(RectLayout, AMovedParentCarriesItsChildrenWithoutChangingThem) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
  RectTransform& child = MakeRect("Child", panel.GetObject(), {0, 0}, {10, 10}, {20, 20}, {0, 0});
  ExpectRect(child.GetWorldRect(), {180, 495}, {200, 515}, "before");
  panel.GetTransform().SetPosition({370, 685, 0});  // 100 right, 100 up
  ExpectRect(child.GetWorldRect(), {280, 595}, {300, 615}, "after the parent moved");
  // The child keeps its offset from the panel's corner; the move is recorded in the panel's own
  // anchoredPosition alone.
  EXPECT_NEAR(child.anchoredPosition.x, 10, 1e-3f);
  EXPECT_NEAR(panel.anchoredPosition.x, 100, 1e-3f);
}

TEST_F(RectLayout, SetScreenPositionPutsThePivotOnThePoint) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas, {1, 0}, {-100, 100}, {200, 200});
  RectTransform& stick = MakeRect("Stick", panel.GetObject(), {0.25f, 0.75f}, {3, 4}, {50, 50});
  // The panel covers x 340 to 540 and y 0 to 200, so the stick's anchor is at (390, 150). The call
  // has to allow for that to land on (123, 456), outside the panel.
  stick.SetScreenPosition({123, 456});
  EXPECT_NEAR(stick.GetWorldRect().Center().x, 123, 1e-3f);
  EXPECT_NEAR(stick.GetWorldRect().Center().y, 456, 1e-3f);
  EXPECT_NEAR(stick.GetTransform().Position().x, 123, 1e-3f);
  EXPECT_NEAR(stick.GetTransform().Position().y, 456, 1e-3f);
}

TEST_F(RectLayout, APositionTweenOfThePanelMovesItsRect) {
  // Panels slide by tweening their world position, as any object does.
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  panel.GetWorldRect();
  TweenOptions linear;
  linear.ease = Ease::Linear;
  tweens.Move(panel.GetTransform(), {370, 585, 0}, 0.5f, TimeKind::Real, linear);
  for (int i = 0; i < 15; ++i) Frame(1.0f / 60.0f);
  // 15 frames of 1/60 s are half of the 0.5 s tween, so with linear easing the centre is halfway
  // from 270 to 370.
  EXPECT_NEAR(panel.GetWorldRect().Center().x, 320, 0.5f);
  // These frames run past the end of the tween, and the panel must rest exactly on the target.
  for (int i = 0; i < 30; ++i) Frame(1.0f / 60.0f);
  ExpectRect(panel.GetWorldRect(), {320, 535}, {420, 635}, "after the tween");
}

TEST_F(RectLayout, StretchedElementsFollowAScreenResizeButNotTheRenderScale) {
  Object& canvas = MakeCanvas("Canvas");
  RectTransform& full = MakeRect("Full", canvas, {0, 0}, {0, 0}, {0, 0});
  full.anchorMax = {1, 1};
  ExpectRect(full.GetWorldRect(), {0, 0}, {540, 1170}, "before");
  // A lower resolution shrinks only the 3D picture: the interface keeps the screen's pixels.
  screen::SetResolution(270, 585, true);
  ExpectRect(full.GetWorldRect(), {0, 0}, {540, 1170}, "at half resolution");
  // This changes the screen itself, and the stretched rect follows. The fixture's constructor
  // resets the size to 540 x 1170, so the next test starts from the full screen.
  screen::Reset(270, 585);
  ExpectRect(full.GetWorldRect(), {0, 0}, {270, 585}, "on a smaller screen");
}

}  // namespace
}  // namespace engine::ui
