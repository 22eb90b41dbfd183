/*
 * Checks which interface elements a screen point hits, and in what order from front to back. Each
 * test builds canvases and images on the fixture's 540 x 1170 screen, queries the event system at
 * a point, mostly the centre (270, 585), and compares the names it gets back. No frame runs
 * between a change and the next query, so a new flag, group setting or scale has to show at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class Raycast : public UiFixture {
 protected:
  // Keeps the order of RaycastAll, so the first name is the frontmost element and a comparison
  // checks order as well as membership.
  std::vector<std::string> HitNames(glm::vec2 p) {
    std::vector<std::string> names;
    for (const RaycastResult& r : events.RaycastAll(p)) names.push_back(r.object->name);
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(Raycast, TopmostFirstByCanvasOrderThenByHierarchy) {
  // Canvases made in the opposite order of their sortOrder, so creation order cannot pass.
  Object& top = MakeCanvas("Top", 5);
  Object& bottom = MakeCanvas("Bottom", -1);
  Image& back = MakeImage("Back", bottom, {0.5f, 0.5f}, {0, 0}, {300, 300});
  MakeImage("BackChild", back.GetObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  MakeImage("Sibling", bottom, {0.5f, 0.5f}, {0, 0}, {200, 200});
  MakeImage("Popup", top, {0.5f, 0.5f}, {0, 0}, {50, 50});

  // Popup leads because its canvas has sortOrder 5 against -1. Within Bottom, a later sibling
  // covers the whole subtree of an earlier one, so Sibling precedes BackChild, and a child
  // precedes its parent.
  EXPECT_EQ(HitNames({270, 585}), (Names{"Popup", "Sibling", "BackChild", "Back"}));
  EXPECT_EQ(HitNames({270 + 120, 585}), (Names{"Back"}));  // outside all but the largest
  EXPECT_EQ(HitNames({10, 10}), Names{});

  std::vector<RaycastResult> hits = events.RaycastAll({270, 585});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].sortOrder, 5);
  EXPECT_EQ(hits[1].sortOrder, -1);
  // Depth follows hierarchy order within a canvas: Sibling ranks above BackChild although it sits
  // one level higher in the tree.
  EXPECT_GT(hits[1].depth, hits[2].depth);
}

TEST_F(Raycast, OnlyActiveEnabledRaycastTargetsAreHit) {
  Object& canvas = MakeCanvas("Canvas");
  MakeImage("Ground", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
  MakeImage("NoTarget", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300}).raycastTarget = false;
  MakeImage("Disabled", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300}).SetEnabled(false);
  MakeImage("Inactive", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300}).GetObject().SetActive(false);
  Image& hiddenParent = MakeImage("HiddenParent", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
  MakeImage("UnderHidden", hiddenParent.GetObject(), {0.5f, 0.5f}, {0, 0}, {300, 300});
  hiddenParent.GetObject().SetActive(false);
  // A transparent image still catches touches, as an invisible blocker should.
  MakeImage("Clear", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300}).color.a = 0.0f;

  // UnderHidden is active itself, but its inactive parent takes it out too. Clear was added last,
  // so it lies over Ground.
  EXPECT_EQ(HitNames({270, 585}), (Names{"Clear", "Ground"}));

  // Only the Canvas component is switched off; its object stays active.
  canvas.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitNames({270, 585}), Names{});
}

TEST_F(Raycast, CanvasGroupThatStopsRaysLetsTouchesThroughToWhatIsBelow) {
  Object& canvas = MakeCanvas("Canvas");
  MakeImage("StickArea", canvas, {0.5f, 0.5f}, {0, 0}, {540, 1170});
  Image& panel = MakeImage("StartPanel", canvas, {0.5f, 0.5f}, {0, 0}, {540, 1170});
  RectTransform& inner = MakeRect("Inner", panel.GetObject(), {0.5f, 0.5f}, {0, 0}, {400, 400});
  Image& starter = *inner.GetObject().AddComponent<Image>();
  starter.GetObject().tag = "Starter";
  auto* group = panel.GetObject().AddComponent<CanvasGroup>();

  std::vector<RaycastResult> hits = events.RaycastAll({270, 585});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].object->tag, "Starter");
  EXPECT_EQ(HitNames({270, 585}), (Names{"Inner", "StartPanel", "StickArea"}));

  group->blocksRaycasts = false;
  // A group governs the image on its own object as well as its descendants, so StartPanel and
  // Inner both drop out.
  EXPECT_EQ(HitNames({270, 585}), (Names{"StickArea"}));

  // A disabled group no longer says anything.
  group->SetEnabled(false);
  EXPECT_EQ(HitNames({270, 585}), (Names{"Inner", "StartPanel", "StickArea"}));
}

TEST_F(Raycast, NestedGroupsAndTheirFlags) {
  Object& canvas = MakeCanvas("Canvas");
  Image& outer = MakeImage("Outer", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
  Image& inner = MakeImage("Inner", outer.GetObject(), {0.5f, 0.5f}, {0, 0}, {200, 200});
  MakeImage("Leaf", inner.GetObject(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* outerGroup = outer.GetObject().AddComponent<CanvasGroup>();
  auto* innerGroup = inner.GetObject().AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.4f;

  GroupState leaf = EffectiveGroupState(*events.RaycastAll({270, 585})[0].object);
  // Group alphas multiply down the tree: 0.5 * 0.4 = 0.2.
  EXPECT_FLOAT_EQ(leaf.alpha, 0.2f);
  EXPECT_TRUE(leaf.blocksRaycasts);

  // The inner group saying yes does not overrule the outer one saying no.
  outerGroup->blocksRaycasts = false;
  innerGroup->blocksRaycasts = true;
  EXPECT_EQ(HitNames({270, 585}), Names{});
  outerGroup->blocksRaycasts = true;
  innerGroup->blocksRaycasts = false;
  // The inner group covers Inner and Leaf but not the parent above them, so Outer is still hit.
  EXPECT_EQ(HitNames({270, 585}), (Names{"Outer"}));
}

TEST_F(Raycast, ScaledElementsAreHitWhereTheyAreDrawn) {
  Object& canvas = MakeCanvas("Canvas");
  Image& label = MakeImage("Label", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // x = 350 is outside the unscaled label, which spans 220 to 320. Doubled about its centred
  // pivot, it spans 170 to 370.
  EXPECT_EQ(HitNames({270 + 80, 585}), Names{});
  label.GetTransform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(HitNames({270 + 80, 585}), (Names{"Label"}));
}

}  // namespace
}  // namespace engine::ui
