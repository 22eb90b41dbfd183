/*
 * Plays panel animations through real frames and checks where a panel stands, how opaque it is and
 * whether it is switched on. MakePanel hands back a panel that is still off; a test sets the
 * remaining fields, switches it on, and the animation starts either from that switch (onEnable) or
 * from a direct Animation() call. Frame and RunUntilReal then move the tweens along, and Pos and
 * Alpha read the result. The menu tests at the end run no frames, because EnablePanel takes effect
 * at once.
 */
#include "game/ui/panel_animator.h"

#include <gtest/gtest.h>

#include "game/ui/master_panel.h"
#include "game_frame_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

using engine::Object;
using engine::ui::CanvasGroup;
using Type = PanelAnimator::UIAnimationType;

class PanelAnimatorTest : public testing::GameFrameFixture {
 protected:
  PanelAnimatorTest() {
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::RectTransform>();
  }

  /// A panel centred on the screen, switched off while it is configured.
  PanelAnimator& MakePanel(Type type, float distance, bool x, bool y, float duration = 0.5f) {
    Object& o = world.CreateObject("Panel", &canvas->GetTransform());
    // Off before the animator is added, so that the first switch-on sees the fields set below and
    // those a test sets afterwards, such as onEnable and delay.
    o.SetActive(false);
    auto* rect = o.AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {300, 200};
    auto* panel = o.AddComponent<PanelAnimator>();
    panel->animationType = type;
    panel->distance = distance;
    panel->X = x;
    panel->Y = y;
    panel->duration = duration;
    return *panel;
  }

  /// Where the panel is laid out now.
  static glm::vec3 Pos(const PanelAnimator& p) {
    // Tests read the position before any frame has run, so the layout is brought up to date here
    // first.
    p.GetObject().GetComponent<engine::ui::RectTransform>()->Sync();
    return p.GetTransform().Position();
  }
  // Needs a panel whose _canvasGroup is set; it is null on a fresh panel until the first
  // switch-on.
  static float Alpha(const PanelAnimator& p) { return p._canvasGroup->alpha; }

  // Half of the 540 x 1170 screen that the base fixture sets.
  const glm::vec3 rest{270.0f, 585.0f, 0.0f};  // the panel's place: the screen's centre
  Object* canvas;
};

TEST_F(PanelAnimatorTest, AppearingStartsOffsetAndTransparentThenComesHomeOpaque) {
  PanelAnimator& panel = MakePanel(Type::Appearing, 100.0f, true, true);
  panel.onEnable = true;
  panel.GetObject().SetActive(true);

  // No frame has run yet: switching on has itself stored the rest position, moved the panel by the
  // distance on both axes and made it transparent.
  EXPECT_EQ(panel.startPosition, rest);
  EXPECT_EQ(Pos(panel), rest + glm::vec3(100, 100, 0));
  EXPECT_EQ(Alpha(panel), 0.0f);

  Frame(0.25f);  // half way: both tweens moved, neither done
  EXPECT_GT(Alpha(panel), 0.0f);
  EXPECT_LT(Alpha(panel), 1.0f);
  EXPECT_GT(Pos(panel).x, rest.x);
  EXPECT_LT(Pos(panel).x, rest.x + 100.0f);
  EXPECT_FLOAT_EQ(Pos(panel).x - rest.x, Pos(panel).y - rest.y);  // diagonal

  // Completes the 0.5 s duration. The comparisons are exact, so the tweens must land on their end
  // values and not merely near them.
  Frame(0.25f);
  EXPECT_EQ(Pos(panel), rest);
  EXPECT_EQ(Alpha(panel), 1.0f);
  EXPECT_TRUE(panel.GetObject().ActiveSelf());
}

TEST_F(PanelAnimatorTest, SlideStartsAtTheSignedDistanceAlongTheChosenAxes) {
  struct Case {
    float distance;
    bool x, y;
    glm::vec3 start;
  };
  // Each start is the rest position plus the signed distance on the chosen axes: 270 - 100 = 170,
  // 585 - 100 = 485, 270 + 40 = 310.
  const Case cases[] = {
      {-100.0f, true, false, {170, 585, 0}},  // from the left
      {-100.0f, false, true, {270, 485, 0}},  // from below
      {40.0f, true, false, {310, 585, 0}},
      {100.0f, false, false, {270, 585, 0}},  // neither axis: no movement at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " x=" << c.x << " y=" << c.y);
    PanelAnimator& panel = MakePanel(Type::Sliding, c.distance, c.x, c.y);
    panel.GetObject().SetActive(true);
    panel.Animation();
    EXPECT_EQ(Pos(panel), c.start);
    EXPECT_EQ(Alpha(panel), 1.0f);  // sliding leaves the opacity alone
    RunUntilReal(clock.RealTime() + 0.6);
    EXPECT_EQ(Pos(panel), rest);
    world.Destroy(&panel.GetObject());
    Frame();
  }
}

TEST_F(PanelAnimatorTest, SlidingWithNoAxisStartsNoTween) {
  PanelAnimator& panel = MakePanel(Type::Sliding, 100.0f, false, false);
  panel.GetObject().SetActive(true);
  panel.Animation();
  // A tween from the rest position to itself would not show in the position, so the tweens are
  // counted as well.
  EXPECT_EQ(tweens.Count(), 0u);
  EXPECT_EQ(Pos(panel), rest);
}

TEST_F(PanelAnimatorTest, FadingJumpsToOpaqueAndSwitchesOffOnlyWhenTheFadeEnds) {
  PanelAnimator& panel = MakePanel(Type::Fading, 0.0f, false, false, 1.0f);
  panel.GetObject().SetActive(true);
  // A value other than 1, so that the jump to opaque can be seen.
  panel._canvasGroup->alpha = 0.2f;
  panel.Animation();
  EXPECT_EQ(Alpha(panel), 1.0f);

  // Game clock: at half speed the one-second fade takes two seconds of real time.
  clock.SetTimeScale(0.5f);
  // The clock has not run before this point, so the times are absolute: 1.9 real seconds are 0.95
  // s of game time, and 2.05 are 1.025 s, just past the fade.
  RunUntilReal(1.9);
  EXPECT_TRUE(panel.GetObject().ActiveSelf());
  EXPECT_GT(Alpha(panel), 0.0f);
  RunUntilReal(2.05);
  EXPECT_FALSE(panel.GetObject().ActiveSelf());
  EXPECT_EQ(Alpha(panel), 0.0f);
}

TEST_F(PanelAnimatorTest, FadingPanelFadesOutAgainEachTimeItIsSwitchedOn) {
  PanelAnimator& panel = MakePanel(Type::Fading, 0.0f, false, false, 0.5f);
  panel.onEnable = true;
  // The second round starts from the transparent, switched-off state the first one left, so
  // switching on has to restore the opacity and start a new fade.
  for (int round = 0; round < 2; ++round) {
    panel.GetObject().SetActive(true);
    EXPECT_EQ(Alpha(panel), 1.0f);
    RunUntilReal(clock.RealTime() + 0.6);
    EXPECT_FALSE(panel.GetObject().ActiveSelf()) << "round " << round;
  }
}

TEST_F(PanelAnimatorTest, DelayedStartWaitsOnTheGameClock) {
  PanelAnimator& panel = MakePanel(Type::Sliding, 100.0f, true, false, 1.0f);
  panel.onEnable = true;
  panel.delayed = true;
  panel.delay = 1.0f;
  clock.SetTimeScale(0.5f);
  panel.GetObject().SetActive(true);
  EXPECT_EQ(Pos(panel), rest);

  RunUntilReal(1.95);  // 0.975 s of game time: still waiting
  EXPECT_EQ(Pos(panel), rest);
  RunUntilReal(2.05);  // the slide has begun
  // Only about 0.025 s of the one-second slide has passed, so more than 90 of the 100 units are
  // still to go.
  EXPECT_GT(Pos(panel).x, rest.x + 90.0f);
}

TEST_F(PanelAnimatorTest, SwitchOnFindsOrAddsOneCanvasGroupAndKeepsIt) {
  PanelAnimator& panel = MakePanel(Type::Sliding, 0.0f, false, false);
  EXPECT_FALSE(panel._canvasGroup);
  panel.GetObject().SetActive(true);
  CanvasGroup* first = panel._canvasGroup.Get();
  ASSERT_NE(first, nullptr);
  panel.GetObject().SetActive(false);
  panel.GetObject().SetActive(true);
  EXPECT_EQ(panel._canvasGroup.Get(), first);
  EXPECT_EQ(panel.GetObject().GetComponents<CanvasGroup>().size(), 1u);

  // A group the designer put there is the one used.
  Object& o = world.CreateObject("Designed", &canvas->GetTransform());
  // The group is in place before the animator is first switched on, which is when it looks for
  // one.
  o.SetActive(false);
  auto* own = o.AddComponent<CanvasGroup>();
  auto* designed = o.AddComponent<PanelAnimator>();
  o.SetActive(true);
  EXPECT_EQ(designed->_canvasGroup.Get(), own);
}

TEST_F(PanelAnimatorTest, ACallDuringASlideMakesTheCaughtPlaceTheNewRest) {
  PanelAnimator& panel = MakePanel(Type::Sliding, 100.0f, true, false, 1.0f);
  panel.GetObject().SetActive(true);
  panel.Animation();
  Frame(0.25f);
  const glm::vec3 caught = Pos(panel);
  ASSERT_GT(caught.x, rest.x);
  panel.Animation();
  // Animation() takes the panel's current place as its rest each time it is called. A call in
  // mid-slide therefore shifts the panel for good: it ends at the caught place, not at the
  // screen's centre.
  EXPECT_EQ(panel.startPosition, caught);
  EXPECT_EQ(Pos(panel), caught + glm::vec3(100, 0, 0));
  RunUntilReal(clock.RealTime() + 1.5);
  EXPECT_EQ(Pos(panel), caught);
}

TEST_F(PanelAnimatorTest, AppearingOnASwitchedOffPanelSwitchesItOnAtTheEnd) {
  PanelAnimator& panel = MakePanel(Type::Appearing, 0.0f, false, false, 0.5f);
  // The tween runs although the panel is off. The panel stays off after the call and is switched
  // on only when the 0.5 s are over.
  panel.Animation();
  EXPECT_FALSE(panel.GetObject().ActiveSelf());
  RunUntilReal(0.6);
  EXPECT_TRUE(panel.GetObject().ActiveSelf());
  EXPECT_EQ(Alpha(panel), 1.0f);
}

// Both panels start switched on, and only the shop is known to the master; settings reaches it as
// an argument. Tests that open settings switch it off first, since EnablePanel toggles what it is
// given.
class MasterPanelTest : public testing::GameFrameFixture {
 protected:
  MasterPanelTest() {
    master = world.CreateObject("Menu").AddComponent<MasterPanel>();
    shop = &world.CreateObject("Shop");
    settings = &world.CreateObject("Settings");
    master->shop = shop;
  }
  MasterPanel* master;
  Object* shop;
  Object* settings;
};

TEST_F(MasterPanelTest, TheSameButtonOpensAndClosesItsPanel) {
  settings->SetActive(false);
  master->EnablePanel(*settings);
  EXPECT_TRUE(settings->ActiveSelf());
  master->EnablePanel(*settings);
  EXPECT_FALSE(settings->ActiveSelf());
}

TEST_F(MasterPanelTest, OpeningAPanelClosesTheShop) {
  settings->SetActive(false);
  master->EnablePanel(*settings);
  EXPECT_TRUE(settings->ActiveSelf());
  EXPECT_FALSE(shop->ActiveSelf());
  // A closed shop opens through the same path.
  master->EnablePanel(*shop);
  // The shop is not closed by its own opening: the rule that closes it applies when another panel
  // is passed.
  EXPECT_TRUE(shop->ActiveSelf());
}

TEST_F(MasterPanelTest, AMenuButtonPassesItsPanel) {
  settings->SetActive(false);
  auto* button = world.CreateObject("SettingsButton").AddComponent<engine::ui::Button>();
  // The method is named by a string, so the compiler will not notice if EnablePanel is renamed;
  // this entry has to change with it.
  button->onClick = {{master, "EnablePanel", settings}};
  button->Press();
  EXPECT_TRUE(settings->ActiveSelf());
  EXPECT_FALSE(shop->ActiveSelf());
  button->Press();
  EXPECT_FALSE(settings->ActiveSelf());
}

}  // namespace
}  // namespace game
