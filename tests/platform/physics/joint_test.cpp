// Joints: their angles and limits, the bodies they hold, and how they come and go with them.

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "tests/platform/physics/physics_fixture.h"

namespace engine::phystest {
namespace {

class JointTest : public PhysicsFixture {
 protected:
  /// A kinematic post at the origin and a dynamic bar hanging from its top by `J`, the bar's
  /// object at the pivot and the bar itself along +z (level, so gravity turns it down).
  /// Without `postCollider` the post is a bare kinematic body.
  template <class J>
  J& HangBar(bool postCollider = true) {
    if (postCollider) {
      post = &Box("Post", {0, 2, 0}, {0.2f, 0.2f, 0.2f}, true, true);
    } else {
      post = &Make("Post", {0, 2, 0});
      post->AddComponent<Rigidbody>()->isKinematic = true;
    }
    bar = &Make("Bar", {0, 2, 0});
    auto* box = bar->AddComponent<BoxCollider>();
    box->SetCenter({0, 0, 0.5f});
    box->SetSize({0.1f, 0.1f, 1.0f});
    // Damped, so that a free swing settles where gravity leaves it.
    bar->AddComponent<Rigidbody>()->angularDrag = 3.0f;
    J* joint = bar->AddComponent<J>();
    joint->connectedBody = post->GetComponent<Rigidbody>();
    return *joint;
  }
  /// How far the bar has turned about x since it was level [deg]; + lifts its tip.
  float BarPitch() const {
    const glm::vec3 along = bar->GetTransform().Rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(along.y, along.z));
  }
  Object* post = nullptr;
  Object* bar = nullptr;
};

TEST_F(JointTest, AHingeTurnsAboutItsAxisWithinItsLimits) {
  // +x points along the bar's right: a turn of the bar about +x lowers its +z tip.
  struct Case {
    glm::vec3 axis;
    glm::vec2 limits;
    float pitch;  // where gravity leaves the bar [deg]
  } cases[] = {
      {{1, 0, 0}, {-180, 180}, -90},  // free: it hangs straight down
      {{1, 0, 0}, {0, 30}, -30},      // the bar's own turn is positive about +x
      {{-1, 0, 0}, {-30, 0}, -30},    // the same turn about -x is negative
      {{1, 0, 0}, {-45, 0}, 0},       // only tip-up turns allowed: it stays level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "axis " << c.axis.x << " limits " << c.limits.x << ".." << c.limits.y);
    world.Clear();
    HingeJoint& hinge = HangBar<HingeJoint>();
    hinge.axis = c.axis;
    hinge.limits = c.limits;
    Seconds(8.0f);
    EXPECT_NEAR(BarPitch(), c.pitch, 3.0f);
    // It turns about the pivot: the bar's object stays on it.
    EXPECT_LT(glm::distance(bar->GetTransform().Position(), glm::vec3(0, 2, 0)), 0.02f);
  }
}

TEST_F(JointTest, ACharacterJointStopsEachSwingAtItsLimit) {
  // The bar's twist axis is along it (+z); the first swing about +x lowers it.
  struct Case {
    glm::vec2 swing1, swing2;
    float pitch;
  } cases[] = {{{-60, 60}, {-10, 10}, -60}, {{-20, 20}, {-10, 10}, -20}, {{0, 70}, {0, 0}, -70}};
  for (const Case& c : cases) {
    world.Clear();
    CharacterJoint& joint = HangBar<CharacterJoint>();
    joint.axis = {0, 0, 1};
    joint.secondaryAxis = {1, 0, 0};
    joint.swing1Limits = c.swing1;
    joint.swing2Limits = c.swing2;
    Seconds(4.0f);
    // The tip goes down as the bar's own turn about +x grows: the high limit stops it.
    EXPECT_NEAR(BarPitch(), c.pitch, 4.0f) << c.swing1.x << ".." << c.swing1.y;
    EXPECT_LT(glm::distance(bar->GetTransform().Position(), glm::vec3(0, 2, 0)), 0.02f);
  }
}

TEST_F(JointTest, AFixedJointHoldsTheRestPoseAndTheBodiesDoNotCollide) {
  Ground();
  // Two overlapping boxes welded together: they would push apart if they collided.
  Object& a = Box("A", {0, 1, 0}, {0.6f, 0.6f, 0.6f}, true);
  Object& b = Box("B", {0.3f, 1.2f, 0}, {0.6f, 0.6f, 0.6f}, true);
  b.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 0, 30))));
  b.AddComponent<FixedJoint>()->connectedBody = a.GetComponent<Rigidbody>();
  Seconds(3.0f);
  const glm::quat inv = glm::inverse(a.GetTransform().Rotation());
  const glm::vec3 offset = inv * (b.GetTransform().Position() - a.GetTransform().Position());
  EXPECT_LT(glm::distance(offset, glm::vec3(0.3f, 0.2f, 0)), 0.02f);
  const glm::quat turn = inv * b.GetTransform().Rotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 30.0f, 1.5f);
  EXPECT_LT(glm::length(a.GetComponent<Rigidbody>()->Velocity()), 0.05f);
}

TEST_F(JointTest, AJointActsOnlyWhileBothBodiesAreInTheWorldAndOneIsDynamic) {
  HingeJoint& hinge = HangBar<HingeJoint>();
  hinge.limits = {-150, 150};
  Rigidbody& barBody = *bar->GetComponent<Rigidbody>();
  Rigidbody& postBody = *post->GetComponent<Rigidbody>();
  Steps(1);
  EXPECT_TRUE(hinge.InPhysicsWorld());

  struct Case {
    const char* what;
    std::function<void()> leave, back;
  } cases[] = {
      {"both kinematic", [&] { barBody.SetKinematic(true); }, [&] { barBody.SetKinematic(false); }},
      {"own body disabled", [&] { barBody.SetEnabled(false); }, [&] { barBody.SetEnabled(true); }},
      {"connected body disabled", [&] { postBody.SetEnabled(false); },
       [&] { postBody.SetEnabled(true); }},
      {"connected object inactive", [&] { post->SetActive(false); },
       [&] { post->SetActive(true); }},
      // Apart for a step, the bar's end and the post touch: those contacts must not outlive it.
      {"joint disabled", [&] { hinge.SetEnabled(false); }, [&] { hinge.SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.leave();
    Steps(1);
    EXPECT_FALSE(hinge.InPhysicsWorld());
    EXPECT_EQ(phys.ActiveJointCount(), 0u);
    c.back();
    Steps(1);
    EXPECT_TRUE(hinge.InPhysicsWorld());
  }
  // It kept its rest pose through all of that: once it stops swinging, the bar hangs from the
  // pivot again.
  Seconds(8.0f);
  EXPECT_LT(glm::distance(bar->GetTransform().Position(), glm::vec3(0, 2, 0)), 0.02f);
}

TEST_F(JointTest, AKinematicBodyWithNoColliderHoldsAJointFromItsFirstStep) {
  // An anchor that is only a body (a hook, a bone): it is in the world for the joint's sake.
  HingeJoint& hinge = HangBar<HingeJoint>(false);
  Rigidbody& barBody = *bar->GetComponent<Rigidbody>();
  Steps(1);
  EXPECT_TRUE(hinge.InPhysicsWorld());
  // Both kinematic, the anchor may leave; the bar simulated again, it is held again at once.
  barBody.SetKinematic(true);
  Steps(1);
  EXPECT_FALSE(hinge.InPhysicsWorld());
  barBody.SetKinematic(false);
  Steps(1);
  EXPECT_TRUE(hinge.InPhysicsWorld());
  Seconds(8.0f);
  EXPECT_NEAR(BarPitch(), -90.0f, 3.0f);
  EXPECT_LT(glm::distance(bar->GetTransform().Position(), glm::vec3(0, 2, 0)), 0.02f);
}

TEST_F(JointTest, DestroyingEitherBodyRemovesTheJoint) {
  for (const bool ownSide : {true, false}) {
    SCOPED_TRACE(ownSide ? "the joint's own object" : "the connected object");
    world.Clear();
    HangBar<HingeJoint>();
    Steps(1);
    ASSERT_EQ(phys.ActiveJointCount(), 1u);
    world.Destroy(ownSide ? bar : post);
    Steps(5);
    EXPECT_EQ(phys.ActiveJointCount(), 0u);
    EXPECT_EQ(phys.JointCount(), ownSide ? 0u : 1u);
    if (!ownSide) {
      // Left without its post, the bar falls freely.
      Seconds(1.0f);
      EXPECT_LT(bar->GetTransform().Position().y, -1.0f);
    }
  }
}

TEST_F(JointTest, AJointedPairFallsAsleepAndWakesTogether) {
  Ground();
  // The second body a child of the first, as a ragdoll's bones are.
  Object& a = Box("A", {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, true);
  Object& b = Make("B", {0.6f, 0.3f, 0}, &a.GetTransform());
  b.AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
  b.AddComponent<Rigidbody>();
  auto* hinge = b.AddComponent<HingeJoint>();
  hinge->connectedBody = a.GetComponent<Rigidbody>();
  hinge->anchor = {-0.3f, 0, 0};
  hinge->axis = {0, 0, 1};
  Seconds(4.0f);
  EXPECT_TRUE(a.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_TRUE(b.GetComponent<Rigidbody>()->IsSleeping());
  a.GetComponent<Rigidbody>()->AddForce({0, 2, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_FALSE(b.GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(JointTest, CheckNamesTheFieldContentGotWrong) {
  Object& a = Box("A", {0, 0, 0}, {1, 1, 1}, true);
  Object& b = Box("B", {1, 0, 0}, {1, 1, 1}, true);
  Object& loose = Make("Loose", {2, 0, 0});
  struct Case {
    const char* what;
    std::function<Joint*()> make;
    const char* field;  // null: nothing wrong
  } cases[] = {
      {"a good hinge",
       [&]() -> Joint* {
         auto* j = b.AddComponent<HingeJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         return j;
       },
       nullptr},
      {"no connected body", [&]() -> Joint* { return b.AddComponent<FixedJoint>(); },
       "connectedBody"},
      {"joined to itself",
       [&]() -> Joint* {
         auto* j = b.AddComponent<FixedJoint>();
         j->connectedBody = b.GetComponent<Rigidbody>();
         return j;
       },
       "connectedBody"},
      {"no body of its own",
       [&]() -> Joint* {
         auto* j = loose.AddComponent<FixedJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         return j;
       },
       "connectedBody"},
      {"hinge limit past 180",
       [&]() -> Joint* {
         auto* j = b.AddComponent<HingeJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         j->limits = {-200, 10};
         return j;
       },
       "limits"},
      {"hinge limits that leave out the rest pose",
       [&]() -> Joint* {
         auto* j = b.AddComponent<HingeJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         j->limits = {10, 40};
         return j;
       },
       "limits"},
      {"twist of 90",
       [&]() -> Joint* {
         auto* j = b.AddComponent<CharacterJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         j->twistLimits = {-90, 10};
         return j;
       },
       "twistLimits"},
      {"swing low above high",
       [&]() -> Joint* {
         auto* j = b.AddComponent<CharacterJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         j->swing2Limits = {20, -20};
         return j;
       },
       "swing2Limits"},
      {"secondary axis along the axis",
       [&]() -> Joint* {
         auto* j = b.AddComponent<CharacterJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         j->axis = {0, 1, 0};
         j->secondaryAxis = {0, -2, 0};
         return j;
       },
       "secondaryAxis"},
      {"zero axis",
       [&]() -> Joint* {
         auto* j = b.AddComponent<HingeJoint>();
         j->connectedBody = a.GetComponent<Rigidbody>();
         j->axis = {0, 0, 0};
         return j;
       },
       "axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Joint* j = c.make();
    const Joint::Problem p = j->Check();
    if (c.field) {
      ASSERT_NE(p.field, nullptr);
      EXPECT_STREQ(p.field, c.field);
      EXPECT_FALSE(p.expected.empty());
    } else {
      EXPECT_EQ(p.field, nullptr) << p.expected;
    }
    world.Destroy(j);
    world.EndOfFrame();
  }
}

}  // namespace
}  // namespace engine::phystest
