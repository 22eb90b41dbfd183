// Transforms: Euler order (z, then x, then y), local and world poses through a hierarchy,
// reparenting, look-at with an up vector, and the forward/up/right axes.

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <tuple>

#include "platform/core/layer_mask.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// An absolute distance in world units, not a relative error; the coordinates compared here are
// small enough for float precision to stay well below it.
constexpr float kEps = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_LT(glm::distance(actual, expected), kEps)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
// Two rotations are the same when they turn every axis alike (q and -q are one rotation).
void ExpectSameRotation(glm::quat a, glm::quat b, const char* what) {
  // The dot product of two unit quaternions is the cosine of half the angle between them. The
  // limit of 1 - 1e-5 allows a half angle of about 0.0045 radians, so rotations within roughly
  // half a degree count as the same. A NaN fails the comparison.
  EXPECT_GT(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f - 1e-5f) << what;
}

glm::quat Axis(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

TEST(Euler, AppliesZThenXThenYAboutTheParentAxes) {
  const glm::vec3 e(30, 45, 60);
  // A quaternion product applies its rightmost factor first, so this reads as z, then x, then y.
  glm::quat expected = Axis(45, {0, 1, 0}) * Axis(30, {1, 0, 0}) * Axis(60, {0, 0, 1});
  ExpectSameRotation(QuatFromEuler(e), expected, "Ry * Rx * Rz");
  glm::quat otherOrder = Axis(30, {1, 0, 0}) * Axis(45, {0, 1, 0}) * Axis(60, {0, 0, 1});
  // Swapping x and y gives a dot product of 1 - 2 sin²(15°) sin²(22.5°), about 0.980 for these
  // angles. That is clearly below the limit, so the check above can tell the two orders apart.
  EXPECT_LT(std::abs(glm::dot(QuatFromEuler(e), otherOrder)), 0.999f)
      << "the order must matter here";
}

TEST(Euler, SingleAxisTurnsMoveForwardWhereALeftHandedViewExpects) {
  struct Case {
    glm::vec3 euler, forward, up, right;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // yaw right
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},  // pitch down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // roll
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
  };
  kestrune::testing::TestWorld world;
  Transform& t = world.CreateObject("T").GetTransform();
  for (const Case& c : cases) {
    // Sets the whole rotation and adds nothing to the previous one, so the cases do not depend on
    // their order.
    t.SetEulerAngles(c.euler);
    ExpectNear(t.Forward(), c.forward, "forward");
    ExpectNear(t.Up(), c.up, "up");
    ExpectNear(t.Right(), c.right, "right");
  }
}

TEST(Euler, ReadingBackGivesTheSameRotationInZeroTo360) {
  // At a pitch of 90 or -90 the y and z turns share one axis and many angle triples give the same
  // rotation. Negative inputs must also come back as other numbers. That is why the loop compares
  // rotations and not angles.
  const glm::vec3 cases[] = {{0, 0, 0},   {10, 20, 30}, {-30, 45, 170}, {80, -120, 10},
                             {89, 10, 5}, {90, 30, 0},  {-90, 0, 0},    {0, 359, 0}};
  for (glm::vec3 e : cases) {
    glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The range is half open: a full turn must read as 0, not as 360.
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectSameRotation(QuatFromEuler(back), QuatFromEuler(e), "round trip");
  }
  kestrune::testing::TestWorld world;
  Transform& t = world.CreateObject("T").GetTransform();
  t.SetLocalEulerAngles({10, 20, 30});
  ExpectNear(t.LocalEulerAngles(), {10, 20, 30}, "local Euler");
}

class Hierarchy : public ::testing::Test {
 protected:
  Hierarchy()
      : parent(world.CreateObject("Parent").GetTransform()),
        child(world.CreateObject("Child", &parent).GetTransform()) {
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    // With these numbers the child's local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of
    // 90 to (2, 0, 0) and moved by (10, 0, 0), which puts it at (12, 0, 0) in the world.
    child.SetLocalPosition({0, 0, 1});
  }
  kestrune::testing::TestWorld world;
  Transform& parent;
  Transform& child;
};

TEST_F(Hierarchy, WorldValuesComposeParentScaleRotationAndPosition) {
  // Local +z of a parent turned 90 degrees to the right points along world +x, scaled by 2.
  ExpectNear(child.Position(), {12, 0, 0}, "position");
  ExpectSameRotation(child.Rotation(), QuatFromEuler({0, 90, 0}), "rotation");
  ExpectNear(child.LossyScale(), {2, 2, 2}, "scale");
  ExpectNear(child.TransformPoint({0, 0, 1}), {14, 0, 0}, "TransformPoint");
  ExpectNear(child.InverseTransformPoint({14, 0, 0}), {0, 0, 1}, "InverseTransformPoint");
  // Directions are turned but neither scaled nor moved, so the result has length 1 despite the
  // scale of 2.
  ExpectNear(child.TransformDirection({0, 0, 1}), {1, 0, 0}, "TransformDirection");

  // Works backwards through the parent: minus its position gives (0, 4, 0), undoing the yaw leaves
  // that unchanged, and dividing by the scale gives (0, 2, 0).
  child.SetPosition({10, 4, 0});
  ExpectNear(child.LocalPosition(), {0, 2, 0}, "local from world");
  child.SetRotation(QuatFromEuler({0, 180, 0}));
  ExpectSameRotation(child.LocalRotation(), QuatFromEuler({0, 90, 0}), "local rotation from world");
  ExpectNear(child.EulerAngles(), {0, 180, 0}, "world Euler");
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseOrTheLocalOneOnRequest) {
  Transform& other = world.CreateObject("Other").GetTransform();
  other.SetLocalPosition({0, 5, 0});
  glm::vec3 before = child.Position();
  // Keeps the world pose by default. The child stays at (12, 0, 0), so below a parent at (0, 5, 0)
  // its local position becomes (12, -5, 0), and it takes over the rotation and scale it had
  // inherited.
  child.SetParent(&other);
  EXPECT_EQ(child.Parent(), &other);
  EXPECT_EQ(parent.ChildCount(), 0u);
  ExpectNear(child.Position(), before, "kept world position");
  ExpectSameRotation(child.Rotation(), QuatFromEuler({0, 90, 0}), "kept world rotation");
  ExpectNear(child.LossyScale(), {2, 2, 2}, "kept world scale");

  // With false the local (12, -5, 0) is kept and the world pose changes instead: scaled by 2,
  // turned and moved by the parent, it ends at (10, -10, -24). Going to the root afterwards must
  // keep that point.
  child.SetParent(&parent, false);
  ExpectNear(child.LocalPosition(), before - glm::vec3(0, 5, 0), "kept local position");
  child.SetParent(nullptr);
  EXPECT_EQ(child.Parent(), nullptr);
  ExpectNear(child.Position(), parent.TransformPoint(before - glm::vec3(0, 5, 0)), "to the root");
}

// World poses are cached; between changes anywhere up the chain, reads at other levels refresh
// parts of it. After each step the grandchild must match its pose worked out from scratch.
TEST_F(Hierarchy, CachedWorldPosesFollowEveryChangeUpTheChain) {
  Transform& hand = world.CreateObject("Hand", &child).GetTransform();
  Transform& other = world.CreateObject("Other").GetTransform();
  hand.SetLocalPosition({0, 1, 0});
  // Uses local values only, so no cached world pose can leak into the expected result. Rotation
  // and scale are multiplied up the chain separately, because an uneven scale above a turned child
  // shears the matrix and they could not be read back from it.
  auto fromScratch = [](const Transform& t) {
    glm::mat4 m = t.LocalMatrix();
    glm::quat q = t.LocalRotation();
    glm::vec3 s = t.LocalScale();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
      m = p->LocalMatrix() * m;
      q = p->LocalRotation() * q;
      s *= p->LocalScale();
    }
    // glm stores matrices by column, so m[3] is the translation.
    return std::tuple(glm::vec3(m[3]), q, s);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const Transform* readBetween;  // a read that refreshes part of the chain, or none
  };
  // Each step starts from the state the previous one left, so the order is part of the test. The
  // reads in between leave the chain partly refreshed, which is where a hand that still holds an
  // old pose could go unnoticed.
  const Step steps[] = {
      {"first read", [] {}, nullptr},
      {"root moves, middle read",
       [&] {
         parent.SetLocalPosition({1, 2, 3});
       },
       &child},
      {"middle turns, root read",
       [&] {
         child.SetLocalEulerAngles({0, 0, 45});
       },
       &parent},
      {"root scales, hand read",
       [&] {
         parent.SetLocalScale({1, 3, 1});
       },
       &hand},
      {"middle reparented", [&] { child.SetParent(&other); }, &child},
      {"new root moves, unread",
       [&] {
         other.SetLocalPosition({0, -4, 0});
       },
       nullptr},
      {"old root moves",
       [&] {
         // The child now hangs below the other root, so this must not move the hand.
         parent.SetLocalPosition({9, 9, 9});
       },
       &parent},
      {"hand placed in world",
       [&] {
         // Must be stored as a local position under the new chain, so that the next step, a turn
         // of the new root, carries the hand along.
         hand.SetPosition({5, 5, 5});
       },
       &other},
      {"new root turns after that",
       [&] {
         other.SetLocalEulerAngles({0, 90, 0});
       },
       nullptr},
  };
  for (const Step& step : steps) {
    step.change();
    // The value is dropped; the call matters because it refreshes the cache at that level.
    if (step.readBetween) (void)step.readBetween->Position();
    const auto [position, rotation, scale] = fromScratch(hand);
    ExpectNear(hand.Position(), position, step.what);
    ExpectSameRotation(hand.Rotation(), rotation, step.what);
    ExpectNear(hand.LossyScale(), scale, step.what);
  }
}

TEST_F(Hierarchy, ACycleIsRefusedAndPathsFindDescendants) {
  Transform& grandchild = world.CreateObject("Hand", &child).GetTransform();
  parent.SetParent(&grandchild);  // would make a loop: nothing changes
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(parent.Find("Child/Hand"), &grandchild);
  // A path starts at the direct children, and Hand is two levels down.
  EXPECT_EQ(parent.Find("Hand"), nullptr);
  EXPECT_EQ(parent.Find("Child/Foot"), nullptr);
  EXPECT_TRUE(grandchild.IsChildOf(parent));
  EXPECT_FALSE(parent.IsChildOf(grandchild));
  EXPECT_EQ(&grandchild.Root(), &parent);
  EXPECT_EQ(parent.Child(0), &child);
  EXPECT_EQ(parent.Child(5), nullptr);
}

TEST(LookAt, TurnsForwardAtTheTargetWithUpAsCloseAsItCanBe) {
  kestrune::testing::TestWorld world;
  Transform& t = world.CreateObject("Eye").GetTransform();
  t.SetPosition({1, 1, 1});
  struct Case {
    glm::vec3 target, up, expectedUp;
  };
  // In the last case the view direction is (3, 4, 0) / 5 = (0.6, 0.8, 0). Taking its share out of
  // the up vector leaves (0, 1, 0) - 0.8 * (0.6, 0.8, 0) = (-0.48, 0.36, 0), which normalises to
  // (-0.8, 0.6, 0).
  const Case cases[] = {
      {{1, 1, 5}, {0, 1, 0}, {0, 1, 0}},
      {{5, 1, 1}, {0, 0, 1}, {0, 0, 1}},
      {{1, 1, -3}, {1, 0, 0}, {1, 0, 0}},
      {{4, 5, 1}, {0, 1, 0}, glm::normalize(glm::vec3(-4, 3, 0))},  // up tilts back from the view
  };
  for (const Case& c : cases) {
    t.LookAt(c.target, c.up);
    ExpectNear(t.Forward(), glm::normalize(c.target - glm::vec3(1, 1, 1)), "forward");
    ExpectNear(t.Up(), c.expectedUp, "up");
    ExpectNear(glm::cross(t.Up(), t.Forward()), t.Right(), "right = up x forward");
  }
  // Straight along the up vector: any roll, but a real rotation.
  t.LookAt({1, 9, 1});
  // View and up are parallel here, so their cross product is zero and gives no right axis;
  // normalising it would produce the NaN that the next line rules out.
  ExpectNear(t.Forward(), {0, 1, 0}, "straight up");
  EXPECT_FALSE(glm::any(glm::isnan(t.Rotation())));
  // On the target: nothing to look at, the rotation stays.
  glm::quat before = t.Rotation();
  t.LookAt(t.Position());
  ExpectSameRotation(t.Rotation(), before, "looking at itself");
}

TEST(LookAt, WorksUnderATurnedParent) {
  kestrune::testing::TestWorld world;
  Transform& parent = world.CreateObject("Parent").GetTransform();
  parent.SetEulerAngles({0, 45, 30});
  Transform& eye = world.CreateObject("Eye", &parent).GetTransform();
  eye.SetLocalPosition({0, 0, 2});
  glm::vec3 target(3, -2, 7);
  eye.LookAt(target);
  ExpectNear(eye.Forward(), glm::normalize(target - eye.Position()), "forward under a parent");
  // The parent is rolled by 30 degrees, so a level right axis shows that LookAt takes its up
  // vector in world space and cancels the parent's rotation.
  EXPECT_NEAR(eye.Right().y, 0.0f, kEps) << "no roll against world up";
}

TEST(LayerMasks, HoldOneBitPerLayerAndIgnoreLayersOutOfRange) {
  LayerMask m = LayerMask::Of(9) | LayerMask::Of(11);
  EXPECT_EQ(m.bits, (1u << 9) | (1u << 11));
  EXPECT_TRUE(m.Contains(9));
  EXPECT_TRUE(m.Contains(11));
  EXPECT_FALSE(m.Contains(10));
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined in C++, so the
  // range must be tested before the shift. Even the full mask contains none of these layers.
  for (int outside : {-1, 32, 100}) {
    EXPECT_EQ(LayerMask::Of(outside).bits, 0u);
    EXPECT_FALSE(LayerMask::All().Contains(outside));
  }
  EXPECT_TRUE(LayerMask::All().Contains(0));
  EXPECT_TRUE(LayerMask::All().Contains(31));
  EXPECT_TRUE(LayerMask::Of(31).Contains(31));
  EXPECT_EQ(LayerMask{}, LayerMask::Of(-1));
}

}  // namespace
}  // namespace engine
