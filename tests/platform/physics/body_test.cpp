// Rigid bodies in a real Bullet world: falling and resting, kinematic pushes, compounds of
// child colliders, scale, interpolation, explosion pushes, leaving and rejoining the world.

#include <cmath>

#include "platform/physics/box_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace engine::phystest {
namespace {

using physics::LayersCollide;

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, FallingBoxComesToRestOnTheGround) {
  Ground();
  Object& box = Box("Crate", {0, 5, 0}, {1, 1, 1}, true);
  Seconds(4.0f);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(box.GetComponent<Rigidbody>()->Velocity()), 0.0f, 0.05f);
  EXPECT_GT(std::abs(glm::dot(box.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 0.999f);
  Seconds(3.0f);
  EXPECT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(BodyTest, SleepingBodiesWakeWhenTheirSupportGoesOrMoves) {
  Ground();
  Object& shelf = Box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  Object& box = Box("Crate", {0, 2.6f, 0}, {1, 1, 1}, true);
  Object& lift = Box("Lift", {5, 2, 0}, {2, 0.2f, 2});
  Object& other = Box("Other", {5, 2.6f, 0}, {1, 1, 1}, true);
  Seconds(4.0f);
  ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(other.GetComponent<Rigidbody>()->IsSleeping());
  world.Destroy(&shelf);
  world.EndOfFrame();
  lift.GetTransform().SetPosition({5, 1, 0});  // a static collider moved by code
  Seconds(2.0f);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(other.GetTransform().Position().y, 1.6f, 0.03f);
}

// A body drifting at 0.3 wu/s: the default threshold keeps it moving (a character or a pushed
// prop must not freeze while slow); debris with a higher threshold stops and sleeps after 2 s.
TEST_F(BodyTest, TheSleepThresholdDecidesWhetherASlowBodySleeps) {
  struct Case {
    float threshold;
    bool sleeps;
  };
  const Case cases[] = {{Rigidbody::kDefaultSleepThreshold, false}, {0.8f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    Object& drifter = Box("Drifter", {0, 5, 0}, {1, 1, 1}, true);
    auto* body = drifter.GetComponent<Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 0.0f;
    body->sleepThreshold = c.threshold;
    Steps(1);
    body->SetVelocity({0.3f, 0, 0});
    Seconds(4.0f);
    EXPECT_EQ(body->IsSleeping(), c.sleeps);
    if (c.sleeps)
      EXPECT_LT(drifter.GetTransform().Position().x, 0.3f * 3.0f);
    else
      EXPECT_NEAR(drifter.GetTransform().Position().x, 0.3f * 4.0f, 0.05f);
    world.Destroy(&drifter);
    world.EndOfFrame();
  }
}

// Debris that sleeps still falls when something knocks it: a sleeping half wakes under a hit.
TEST_F(BodyTest, ASleepingHalfWakesWhenABodyLandsOnIt) {
  Ground();
  Object& half = Box("Half", {0, 0.25f, 0}, {1, 0.5f, 1}, true);
  half.GetComponent<Rigidbody>()->sleepThreshold = 0.8f;
  Seconds(3.0f);
  ASSERT_TRUE(half.GetComponent<Rigidbody>()->IsSleeping());
  Object& ball = Sphere("Ball", {0.4f, 3, 0}, 0.3f, true);
  ball.GetComponent<Rigidbody>()->mass = 20.0f;
  Seconds(0.8f);
  EXPECT_FALSE(half.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_GT(ball.GetTransform().Position().y, 0.5f) << "landed on the half, not through it";
}

TEST_F(BodyTest, AHalfSleepsOnWhileHalvesItNeverTouchesComeAndGoBesideIt) {
  physics::SetLayerCollision(9, 9, false);  // as the game's matrix has it
  Ground();
  auto half = [&](const char* name, const glm::vec3& at) -> Object& {
    Object& o = Box(name, at, {1, 0.5f, 1}, true);
    o.layer = 9;
    o.GetComponent<Rigidbody>()->sleepThreshold = 0.8f;
    return o;
  };
  Object& resting = half("Resting", {0, 0.25f, 0});
  Object& cut = half("Cut", {0.9f, 0.25f, 0});  // overlapping it: halves pass through halves
  Object& crate = Box("Crate", {0, 1.0f, 0}, {0.4f, 1, 0.4f}, true);  // on the resting half
  Seconds(3.0f);
  Rigidbody& rest = *resting.GetComponent<Rigidbody>();
  ASSERT_TRUE(rest.IsSleeping());
  ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  world.Destroy(&cut);  // cut again
  world.EndOfFrame();
  half("New", {0.9f, 0.8f, 0});  // a new half drops in beside it
  Steps(2);
  EXPECT_TRUE(rest.IsSleeping());
  EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  // What a half holds up still falls when the half goes.
  world.Destroy(&resting);
  world.EndOfFrame();
  Seconds(1.0f);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, KinematicBoxMovedAcrossPushesADynamicBox) {
  Ground();
  Object& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  Object& pusher = Box("Pusher", {0, 0.5f, -3}, {1, 1, 1}, true, true);
  Steps(10);
  // Moved by code each step, as a tween would: 2.5 wu/s along +z for 2 s.
  for (int i = 0; i < 100; ++i) {
    pusher.GetTransform().SetPosition(pusher.GetTransform().Position() +
                                      glm::vec3(0, 0, 2.5f * kStep));
    Steps(1);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().z, 2.0f,
              1e-4f);  // the kinematic body goes where it is put
  EXPECT_NEAR(pusher.GetComponent<Rigidbody>()->Velocity().z, 2.5f, 0.05f);
  EXPECT_GT(crate.GetTransform().Position().z, 2.9f);  // pushed ahead of it, not passed through
  EXPECT_NEAR(crate.GetTransform().Position().x, 0.0f, 0.1f);
}

TEST_F(BodyTest, ChildCollidersFormOneBodyWithTheCentreBetweenThem) {
  Ground();
  Object& root = Box("Dumbbell", {0, 2, 0}, {1, 1, 1}, true);
  Object& end = Make("End", {0, 2, 3}, &root.GetTransform());
  auto* endBox = end.AddComponent<BoxCollider>();
  Seconds(3.0f);
  EXPECT_EQ(phys.BodyCount(), 1u);
  EXPECT_EQ(endBox->AttachedRigidbody(), root.GetComponent<Rigidbody>());
  // Both ends rest on the ground: the body did not tip about the root's box.
  EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(end.GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(root.GetComponent<Rigidbody>()->WorldCenterOfMass().z, 1.5f, 0.05f);
  auto hit =
      phys.Raycast({0, 5, 3}, {0, -1, 0}, 10, LayerMask::All(), physics::QueryTriggers::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, endBox);
  EXPECT_EQ(hit->rigidbody, root.GetComponent<Rigidbody>());
}

TEST_F(BodyTest, ObjectScaleAppliesToShapes) {
  Ground();
  Object& big = Box("Big", {0, 4, 0}, {1, 1, 1}, true);
  big.GetTransform().SetLocalScale({2, 2, 2});
  Object& tall = Sphere("Tall", {5, 4, 0}, 0.5f, true);
  tall.GetTransform().SetLocalScale({1, 3, 1});  // a sphere takes the largest axis
  Seconds(3.0f);
  EXPECT_NEAR(big.GetTransform().Position().y, 1.0f, 0.03f);
  EXPECT_NEAR(tall.GetTransform().Position().y, 1.5f, 0.03f);
  // A scale change later is picked up at the next step.
  big.GetTransform().SetLocalScale({1, 1, 1});
  Seconds(2.0f);
  EXPECT_NEAR(big.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, TransformPlacedByCodeMovesADynamicBody) {
  Ground();
  Object& box = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  Seconds(1.0f);
  box.GetTransform().SetPosition({10, 3, 0});
  Seconds(2.0f);
  EXPECT_NEAR(box.GetTransform().Position().x, 10.0f, 0.01f);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, InterpolationShowsABlendOfTheLastTwoSteps) {
  Object& ball = Sphere("Ball", {0, 10, 0}, 0.5f, true);
  auto* rb = ball.GetComponent<Rigidbody>();
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  Steps(5);
  float before = ball.GetTransform().Position().y;
  Steps(1);
  float after = ball.GetTransform().Position().y;
  ASSERT_LT(after, before);
  phys.Interpolate(0.25f);
  EXPECT_NEAR(ball.GetTransform().Position().y, before + 0.25f * (after - before), 1e-4f);
  // The shown pose is not mistaken for a move by code: the fall goes on from the simulation.
  float speed = -rb->Velocity().y;
  Steps(1);
  EXPECT_NEAR(ball.GetTransform().Position().y, after - (speed + 9.81f * kStep) * kStep, 1e-3f);
}

// A dash: an interpolated body falls, turns kinematic, is carried by code with queries in
// between, and turns dynamic where code left it. It must not jump back to where it last fell.
TEST_F(BodyTest, ABodyTurnedDynamicStartsWhereCodeLastPutIt) {
  Object& hero = Sphere("Hero", {0, 5, 0}, 0.5f, true);
  auto* rb = hero.GetComponent<Rigidbody>();
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  rb->SetUseGravity(false);
  rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  Steps(5);
  rb->SetKinematic(true);
  for (float z : {1.0f, 2.5f, 4.0f}) {
    hero.GetTransform().SetPosition({0, 5, z});
    Steps(1);
    physics::OverlapSphere({0, 5, z}, 0.1f);  // a query syncs the carried pose too
  }
  hero.GetTransform().SetPosition({0, 5, 6});
  physics::OverlapSphere({0, 5, 6}, 0.1f);
  rb->SetKinematic(false);
  for (int i = 0; i < 3; ++i) {
    Steps(1);
    phys.Interpolate(0.5f);
    EXPECT_NEAR(hero.GetTransform().Position().z, 6.0f, 1e-3f) << "step " << i;
  }
}

TEST_F(BodyTest, KinematicSwitchedOffTakesAForceAtOnce) {
  Object& box = Box("Crate", {0, 5, 0}, {1, 1, 1}, true, true);
  auto* rb = box.GetComponent<Rigidbody>();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(box.GetTransform().Position().y, 5.0f);
  rb->SetKinematic(false);
  rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->Velocity().y, 3.0f, 1e-5f);
  rb->SetUseGravity(false);
  Seconds(1.0f);
  EXPECT_NEAR(box.GetTransform().Position().y, 8.0f, 0.05f);
}

TEST_F(BodyTest, ForceModesScaleByMassAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push 4 along x
  };
  const Case cases[] = {
      {ForceMode::Force, 4.0f / 2.0f * kStep},
      {ForceMode::Acceleration, 4.0f * kStep},
      {ForceMode::Impulse, 4.0f / 2.0f},
      {ForceMode::VelocityChange, 4.0f},
  };
  for (const Case& c : cases) {
    Object& o = Sphere("Ball", {0, 0, 0}, 0.5f, true);
    auto* rb = o.GetComponent<Rigidbody>();
    rb->mass = 2.0f;
    rb->useGravity = false;
    rb->AddForce({4, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    Steps(1);  // a force lasts one step only
    EXPECT_NEAR(rb->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    world.Destroy(&o);
    world.EndOfFrame();
  }
}

TEST_F(BodyTest, ExplosionPushesAwayFromTheCentreFadingToTheRadius) {
  struct Case {
    const char* what;
    glm::vec3 at;  // a ball of radius 0.5, mass 1, no gravity
    float upwards;
    glm::vec3 direction;  // expected, zero when no push
    float strength;       // expected speed after the impulse
  };
  // Force 10 at the centre, radius 5; the distance is to the nearest point of the ball.
  const Case cases[] = {
      {"half way", {3, 0, 0}, 0.0f, {1, 0, 0}, 5.0f},
      {"near", {0, 0, -1.5f}, 0.0f, {0, 0, -1}, 8.0f},
      {"beyond the radius", {6, 0, 0}, 0.0f, {0, 0, 0}, 0.0f},
      {"centre inside the body", {0.2f, 0, 0}, 0.0f, {1, 0, 0}, 10.0f},
      {"lowered centre lifts", {3, 0, 0}, 1.0f, glm::normalize(glm::vec3(2.5f, 1, 0)), 5.0f},
  };
  for (const Case& c : cases) {
    Object& o = Sphere("Ball", c.at, 0.5f, true);
    auto* rb = o.GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, c.upwards, ForceMode::Impulse);
    glm::vec3 v = rb->Velocity();
    EXPECT_NEAR(glm::length(v), c.strength, 1e-3f) << c.what;
    if (c.strength > 0) {
      EXPECT_NEAR(glm::dot(glm::normalize(v), c.direction), 1.0f, 1e-4f) << c.what;
      EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-6f) << c.what;
    }
    world.Destroy(&o);
    world.EndOfFrame();
  }
  // As a force it acts over one step.
  Object& o = Sphere("Ball", {3, 0, 0}, 0.5f, true);
  auto* rb = o.GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f);
  Steps(2);
  EXPECT_NEAR(rb->Velocity().x, 5.0f * kStep, 1e-4f);
}

TEST_F(BodyTest, DeactivatedBodiesLeaveTheWorldAndComeBack) {
  Ground();
  Object& box = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
  Steps(5);
  EXPECT_EQ(phys.BodyCount(), 1u);
  box.SetActive(false);
  EXPECT_EQ(phys.BodyCount(), 0u);
  EXPECT_FALSE(box.GetComponent<Rigidbody>()->InPhysicsWorld());
  float y = box.GetTransform().Position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(box.GetTransform().Position().y, y);
  box.SetActive(true);
  Seconds(3.0f);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  // A disabled body leaves its collider behind as static geometry.
  box.GetComponent<Rigidbody>()->SetEnabled(false);
  EXPECT_EQ(box.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
  EXPECT_TRUE(box.GetComponent<BoxCollider>()->InPhysicsWorld());
  world.Destroy(&box);
  world.EndOfFrame();
  EXPECT_EQ(phys.BodyCount(), 0u);
  EXPECT_EQ(phys.ColliderCount(), 1u);  // the ground
}

TEST_F(BodyTest, HeldBodiesDoNotPushTheBodyThatHoldsThem) {
  Ground();
  Object& enemy = Box("Enemy", {0, 0.5f, 0}, {1, 1, 1}, true);
  // A kinematic weapon inside the enemy's hierarchy overlaps it.
  Object& weapon = Box("Weapon", {0, 0.5f, 0.4f}, {0.2f, 0.2f, 1.0f}, true, true);
  weapon.GetTransform().SetParent(&enemy.GetTransform());
  Seconds(1.0f);
  EXPECT_NEAR(enemy.GetTransform().Position().z, 0.0f, 0.01f);
  // Let go: it falls to the ground as a body of its own.
  weapon.GetTransform().SetParent(nullptr);
  weapon.GetTransform().SetPosition({3, 2, 0});
  weapon.GetComponent<Rigidbody>()->isKinematic = false;
  Seconds(2.0f);
  EXPECT_NEAR(weapon.GetTransform().Position().y, 0.1f, 0.03f);
  EXPECT_TRUE(LayersCollide(0, 0));
}

}  // namespace
}  // namespace engine::phystest
