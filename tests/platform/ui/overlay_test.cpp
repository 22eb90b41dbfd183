/*
 * Checks the list of quads that the UI produces for drawing: their order, rectangles, colours and
 * texture coordinates. The tests build a small canvas tree through the fixture, change component
 * fields, and use Quads() to build the overlay afresh from the world's current state. The slider
 * test also relies on that build to apply a value written straight to the field, and the tween
 * tests step time with Frame() before they look at the result. An element centred on the canvas
 * has its middle at (270, 585), from which the expected positions follow.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay_builder.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class Overlay : public UiFixture {
 protected:
  std::vector<OverlayQuad> Quads() {
    OverlayList list;
    BuildOverlay(world, list);
    return list.Quads();
  }
  static glm::vec4 Tag(float r) { return {r, 1, 1, 1}; }  // red channel names the quad
};

// Top is made before Bottom, so the result cannot come from creation order. Bottom's tree is
// walked depth first (parent, child, then sibling), which gives 0.1, 0.2, 0.3; Top's 0.5 follows.
TEST_F(Overlay, CanvasesDrawBySortOrderAndElementsInHierarchyOrder) {
  Object& top = MakeCanvas("Top", 2);
  Object& bottom = MakeCanvas("Bottom", 1);
  Object& hidden = MakeCanvas("Hidden", 3);
  MakeImage("TopImage", top, {0.5f, 0.5f}, {0, 0}, {10, 10}).color = Tag(0.5f);
  Image& parent = MakeImage("Parent", bottom, {0.5f, 0.5f}, {0, 0}, {10, 10});
  parent.color = Tag(0.1f);
  MakeImage("Child", parent.GetObject(), {0.5f, 0.5f}, {0, 0}, {10, 10}).color = Tag(0.2f);
  MakeImage("Sibling", bottom, {0.5f, 0.5f}, {0, 0}, {10, 10}).color = Tag(0.3f);
  MakeImage("Off", hidden, {0.5f, 0.5f}, {0, 0}, {10, 10}).color = Tag(0.9f);
  hidden.SetActive(false);

  std::vector<OverlayQuad> quads = Quads();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_FLOAT_EQ(quads[0].color.r, 0.1f);
  EXPECT_FLOAT_EQ(quads[1].color.r, 0.2f);
  EXPECT_FLOAT_EQ(quads[2].color.r, 0.3f);
  EXPECT_FLOAT_EQ(quads[3].color.r, 0.5f);
  EXPECT_EQ(quads[0].min, glm::vec2(265, 580));
  EXPECT_EQ(quads[0].max, glm::vec2(275, 590));
  EXPECT_EQ(quads[0].texture, 0u);
}

TEST_F(Overlay, CanvasGroupAlphaMultipliesDownTheTree) {
  Object& canvas = MakeCanvas("Canvas");
  Image& panel = MakeImage("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  panel.color = {1, 1, 1, 0.8f};
  Image& icon = MakeImage("Icon", panel.GetObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  panel.GetObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  icon.GetObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  std::vector<OverlayQuad> quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
  // 1 * 0.5 * 0.5: both groups count, but the panel's own colour alpha of 0.8 does not reach its
  // child, or this would be 0.2.
  EXPECT_FLOAT_EQ(quads[1].color.a, 0.25f);

  panel.GetObject().GetComponent<CanvasGroup>()->alpha = 0.0f;
  EXPECT_TRUE(Quads().empty());
}

TEST_F(Overlay, FilledImageShowsItsFractionFromTheLeft) {
  Object& canvas = MakeCanvas("Canvas");
  Image& bar = MakeImage("Bar", canvas, {0, 0}, {0, 0}, {200, 20});
  bar.Rect()->pivot = {0, 0};
  bar.type = Image::Type::Filled;
  struct Case {
    // Values outside 0 to 1 act as the nearer bound, so 1.7 gives the full 200 and -0.3 gives
    // nothing.
    float fill;
    float width;  // 0: no quad
  } cases[] = {{0.25f, 50}, {1.0f, 200}, {0.0f, 0}, {-0.3f, 0}, {1.7f, 200}};
  for (const Case& c : cases) {
    bar.fillAmount = c.fill;
    std::vector<OverlayQuad> quads = Quads();
    if (c.width == 0) {
      EXPECT_TRUE(quads.empty()) << c.fill;
      continue;
    }
    ASSERT_EQ(quads.size(), 1u) << c.fill;
    EXPECT_FLOAT_EQ(quads[0].max.x - quads[0].min.x, c.width) << c.fill;
    // The texture is cropped along with the rect: a fill of 0.25 gives width 50 and uvMax.x 0.25,
    // where a whole texture squeezed into 50 would give 1.
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, c.width / 200) << c.fill;
  }
}

TEST_F(Overlay, PreserveAspectFitsTheSpriteInsideTheRect) {
  Object& canvas = MakeCanvas("Canvas");
  Image& img = MakeImage("Preview", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  img.SetTexture(textures::Create(2, 1, std::vector<uint8_t>(8, 255), "wide"));
  img.preserveAspect = true;
  std::vector<OverlayQuad> quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  // A 2:1 texture in a 100 by 100 rect keeps the full width and half the height: y runs from 560
  // to 610, centred on 585.
  EXPECT_EQ(quads[0].min, glm::vec2(220, 560));
  EXPECT_EQ(quads[0].max, glm::vec2(320, 610));
}

TEST_F(Overlay, SliderFillFollowsTheClampedValue) {
  Object& canvas = MakeCanvas("Canvas");
  Image& back = MakeImage("HealthBar", canvas, {0, 0}, {0, 0}, {400, 20});
  back.Rect()->pivot = {0, 0};
  auto* slider = back.GetObject().AddComponent<Slider>();
  RectTransform& fill = MakeRect("Fill", back.GetObject(), {0, 0}, {0, 0}, {0, 0});
  fill.anchorMax = {1, 1};
  fill.GetObject().AddComponent<Image>();
  slider->fillRect = &fill;
  slider->SetMaxValue(120);
  slider->SetValue(30);
  // 30 of 120 is a quarter of the bar's 400 units.
  EXPECT_FLOAT_EQ(fill.GetWorldRect().Width(), 100);
  slider->SetValue(500);
  EXPECT_FLOAT_EQ(slider->Value(), 120);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
  slider->SetValue(-5);
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  // Fields written directly are clamped and shown at the next overlay build.
  slider->value = 60;
  std::vector<OverlayQuad> quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  // Quad 0 is the bar and quad 1 its child, the fill: 60 / 120 * 400 = 200.
  EXPECT_FLOAT_EQ(quads[1].max.x - quads[1].min.x, 200);
  slider->SetMaxValue(0);  // degenerate bounds: empty, not a division by zero
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
}

TEST_F(Overlay, ButtonsThatCannotBeClickedDrawWithTheirDisabledTint) {
  Object& canvas = MakeCanvas("Canvas");
  Image& img = MakeImage("Buy", canvas, {0.5f, 0.5f}, {0, 0}, {100, 40});
  auto* button = img.GetObject().AddComponent<Button>();
  EXPECT_EQ(Quads()[0].color, glm::vec4(1));
  button->SetInteractable(false);
  EXPECT_EQ(Quads()[0].color, button->disabledTint);
}

TEST_F(Overlay, FadeTweensOwnedByTheirElementEndQuietlyWhenItIsDestroyed) {
  Object& canvas = MakeCanvas("Canvas");
  Image& panel = MakeImage("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* group = panel.GetObject().AddComponent<CanvasGroup>();
  bool done = false;
  FadeCanvasGroup(*group, 0.0f, 0.5f, TimeKind::Real, {Ease::Linear, [&] { done = true; }});
  // At about 60 frames a second, 15 frames are 0.25 s, half of the fade. The 16 frames further
  // down include one to spare, so rounding of the time steps cannot leave it unfinished.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  EXPECT_NEAR(Quads()[0].color.a, group->alpha, 1e-6f);
  for (int i = 0; i < 16; ++i) Frame();
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_TRUE(done);

  Object& label = world.CreateObject("Label", &canvas.GetTransform());
  Text* text = label.AddComponent<Text>();
  bool called = false;
  FadeText(*text, 0.0f, 1.0f, TimeKind::Game, {Ease::OutQuad, [&] { called = true; }});
  ScaleText(*text, {2, 2, 2}, 1.0f, TimeKind::Game, {Ease::OutQuad, [&] { called = true; }});
  // Lets both tweens start before their element goes, so they are cut off midway.
  Frame();
  EXPECT_LT(text->color.a, 1.0f);
  EXPECT_GT(label.GetTransform().LocalScale().x, 1.0f);
  world.Destroy(&label);
  // 90 frames are 1.5 s, well past the 1 s both tweens were to take, so a callback that was still
  // going to come would have come.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_FALSE(called);
}

TEST_F(Overlay, PositionTweensMoveTheElementAndItsTransform) {
  Object& canvas = MakeCanvas("Canvas");
  Image& img = MakeImage("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  RectTransform& rt = *img.Rect();
  TweenOptions linear;
  linear.ease = Ease::Linear;
  TweenAnchoredPosition(rt, {0, 200}, 0.5f, TimeKind::Game, linear);
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_NEAR(rt.anchoredPosition.y, 100, 3);
  // The canvas centre's 585 plus the 100 moved so far; the transform has to follow the anchored
  // position.
  EXPECT_NEAR(rt.GetTransform().Position().y, 685, 3);
  for (int i = 0; i < 16; ++i) Frame();
  EXPECT_EQ(rt.anchoredPosition, glm::vec2(0, 200));
  EXPECT_NEAR(rt.GetTransform().Position().y, 785, 1e-3f);

  // The target is now in screen coordinates, not relative to the anchor. 13 frames cover the 0.2 s
  // (12 frames) plus one to spare.
  TweenScreenPosition(rt, {100, 100}, 0.2f, TimeKind::Real);
  for (int i = 0; i < 13; ++i) Frame();
  EXPECT_NEAR(rt.GetWorldRect().Center().x, 100, 1e-3f);
  EXPECT_NEAR(rt.GetWorldRect().Center().y, 100, 1e-3f);
}

}  // namespace
}  // namespace engine::ui
