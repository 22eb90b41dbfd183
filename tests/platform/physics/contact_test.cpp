// Contact-begin and trigger-enter hooks: which pairs fire, once per contact, what they carry,
// and hooks that change the world under the physics step.

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace engine::phystest {
namespace {

enum class Kind { Static, Kinematic, Dynamic };

const char* KindName(Kind k) {
  return k == Kind::Static ? "static" : k == Kind::Kinematic ? "kinematic" : "dynamic";
}

class ContactTest : public PhysicsFixture {
 protected:
  /// A unit box of the given kind, with a recorder; dynamic ones float (no gravity).
  Object& Part(const std::string& name, Kind kind, const glm::vec3& at, bool trigger = false) {
    Object& o = Box(name, at, {1, 1, 1}, kind != Kind::Static, kind == Kind::Kinematic);
    o.GetComponent<BoxCollider>()->SetTrigger(trigger);
    if (auto* rb = o.GetComponent<Rigidbody>()) rb->useGravity = false;
    o.AddComponent<HookRecorder>();
    return o;
  }
  /// Brings `mover` along -z through z = 0 and on: moved by code when it cannot move itself.
  void Approach(Object& mover, Kind kind, int steps) {
    if (kind == Kind::Dynamic) mover.GetComponent<Rigidbody>()->SetVelocity({0, 0, -2});
    for (int i = 0; i < steps; ++i) {
      if (kind != Kind::Dynamic)
        mover.GetTransform().SetPosition(mover.GetTransform().Position() +
                                         glm::vec3(0, 0, -2 * kStep));
      Steps(1);
    }
  }
};

TEST_F(ContactTest, ContactBeginFiresOncePerContactOnlyWhenABodyIsDynamic) {
  struct Case {
    Kind a, b;
    bool fires;
  };
  const Case cases[] = {
      {Kind::Static, Kind::Dynamic, true},    {Kind::Dynamic, Kind::Dynamic, true},
      {Kind::Kinematic, Kind::Dynamic, true}, {Kind::Dynamic, Kind::Kinematic, true},
      {Kind::Static, Kind::Kinematic, false}, {Kind::Kinematic, Kind::Kinematic, false},
      {Kind::Static, Kind::Static, false},
  };
  for (const Case& c : cases) {
    std::string what = std::string(KindName(c.a)) + " - " + KindName(c.b);
    Object& a = Part("A", c.a, {0, 0, 0});
    // Two static boxes can only meet by being placed so.
    Object& b = Part("B", c.b, {0, 0, c.b == Kind::Static ? 0.5f : 3.0f});
    Approach(b, c.b, 75);  // meets after about 1 s, then keeps pressing or resting in contact
    auto* ra = a.GetComponent<HookRecorder>();
    auto* rbRec = b.GetComponent<HookRecorder>();
    EXPECT_EQ(ra->Count("collision"), c.fires ? 1 : 0) << what;
    EXPECT_EQ(rbRec->Count("collision"), c.fires ? 1 : 0) << what;
    EXPECT_EQ(ra->Count("trigger") + rbRec->Count("trigger"), 0) << what;
    if (c.fires) {
      EXPECT_EQ(ra->events[0].other, "B") << what;
      EXPECT_EQ(rbRec->events[0].other, "A") << what;
      EXPECT_EQ(ra->events[0].otherHasBody, true) << what;
      EXPECT_EQ(rbRec->events[0].otherHasBody, c.a != Kind::Static) << what;
    }
    world.Destroy(&a);
    world.Destroy(&b);
    world.EndOfFrame();
  }
}

TEST_F(ContactTest, CollisionCarriesTheOtherSideRelativeVelocityAndNormal) {
  Object& ground = Ground();
  auto* groundRec = ground.AddComponent<HookRecorder>();
  Object& ball = Sphere("Ball", {0, 1.75f, 0}, 0.5f, true);  // falls 1.25 wu: about 4.95 wu/s
  auto* ballRec = ball.AddComponent<HookRecorder>();
  Seconds(1.5f);
  ASSERT_EQ(groundRec->Count("collision"), 1);
  ASSERT_EQ(ballRec->Count("collision"), 1);
  const auto& onGround = groundRec->events[0];
  const auto& onBall = ballRec->events[0];
  EXPECT_EQ(onGround.other, "Ball");
  EXPECT_TRUE(onGround.otherHasBody);
  EXPECT_EQ(onBall.other, "Ground");
  EXPECT_FALSE(onBall.otherHasBody);
  EXPECT_NEAR(onGround.relativeVelocity.y, -4.95f, 0.2f);
  EXPECT_NEAR(onBall.relativeVelocity.y, 4.95f, 0.2f);
  EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f);  // pushes the ball out, up
  EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, ANewContactAfterSeparationFiresAgain) {
  Ground();
  Object& box = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* rec = box.AddComponent<HookRecorder>();
  Seconds(0.5f);
  EXPECT_EQ(rec->Count("collision"), 1);
  box.GetComponent<Rigidbody>()->SetVelocity({0, 4, 0});
  Seconds(2.0f);
  EXPECT_EQ(rec->Count("collision"), 2);
  // Switched off and on while resting: a contact that begins again.
  box.SetActive(false);
  box.SetActive(true);
  Steps(2);
  EXPECT_EQ(rec->Count("collision"), 3);
}

TEST_F(ContactTest, HooksReachTheBodyObjectAndDisabledComponents) {
  Ground();
  Object& body = Make("Bullet", {0, 2, 0});
  body.AddComponent<Rigidbody>();
  auto* onBody = body.AddComponent<HookRecorder>();
  Object& child = Make("Core", {0, 2, 0}, &body.GetTransform());
  child.tag = "Bullet";
  child.AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* onChild = child.AddComponent<HookRecorder>();
  onChild->SetEnabled(false);
  Seconds(1.5f);
  EXPECT_EQ(onBody->Count("collision"), 1);
  EXPECT_EQ(onChild->Count("collision"), 1);
  EXPECT_EQ(onBody->events[0].other, "Ground");
}

TEST_F(ContactTest, TriggerEnterByATaggedObjectOncePerEntry) {
  Ground();
  Object& volume = Box("Finish", {0, 1.5f, 0}, {2, 3, 2});
  volume.GetComponent<BoxCollider>()->SetTrigger(true);
  auto* onVolume = volume.AddComponent<HookRecorder>();
  Object& hero = Sphere("Hero", {0, 6, 0}, 0.5f, true);
  hero.tag = "Player";
  auto* onHero = hero.AddComponent<HookRecorder>();
  Seconds(2.0f);
  // The hero fell through the volume (it takes no contacts) and rests on the ground, inside it.
  EXPECT_NEAR(hero.GetTransform().Position().y, 0.5f, 0.03f);
  ASSERT_EQ(onVolume->Count("trigger"), 1);
  EXPECT_EQ(onVolume->events[0].otherTag, "Player");
  EXPECT_TRUE(onVolume->events[0].otherHasBody);
  ASSERT_EQ(onHero->Count("trigger"), 1);
  EXPECT_EQ(onHero->events[0].other, "Finish");
  EXPECT_EQ(onVolume->Count("collision"), 0);

  // A kinematic body moved in fires too; static geometry inside it never does.
  Object& dasher = Box("Dasher", {5, 2, 0}, {1, 1, 1}, true, true);
  dasher.tag = "Player";
  Box("Pillar", {0, 2, 0.5f}, {0.2f, 0.2f, 0.2f});
  Steps(2);
  dasher.GetTransform().SetPosition({0.5f, 2, 0});
  Steps(2);
  ASSERT_EQ(onVolume->Count("trigger"), 2);
  EXPECT_EQ(onVolume->events[1].other, "Dasher");
}

class Remover : public Component {
 public:
  enum class Act { DeactivateOther, DestroyOther, DestroySelf, Spawn } act = Act::DeactivateOther;
  int calls = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++calls;
    switch (act) {
      case Act::DeactivateOther:
        c.GetObject().SetActive(false);
        break;
      case Act::DestroyOther:
        GetWorld().Destroy(&c.GetObject());
        break;
      case Act::DestroySelf:
        GetWorld().Destroy(&GetObject());
        break;
      case Act::Spawn: {
        Object& o = GetWorld().CreateObject("Spawned");
        o.GetTransform().SetPosition({4, 30, 0});  // still falling when the test looks
        o.AddComponent<SphereCollider>();
        o.AddComponent<Rigidbody>();
        break;
      }
    }
  }
};

TEST_F(ContactTest, HooksMayDeactivateDestroyOrCreateBodies) {
  struct Case {
    const char* what;
    Remover::Act act;
    int ballHooks;  // hooks the falling ball still receives
    size_t bodiesAfter;
  };
  const Case cases[] = {
      {"ground switches the ball off", Remover::Act::DeactivateOther, 0, 0},
      {"ground destroys the ball", Remover::Act::DestroyOther, 0, 0},
      {"ground destroys itself", Remover::Act::DestroySelf, 1, 1},
      {"ground makes a new body", Remover::Act::Spawn, 1, 2},
  };
  for (const Case& c : cases) {
    Object& ground = Ground();  // made first, so its hook runs first
    Ref<Remover> remover = ground.AddComponent<Remover>();
    remover->act = c.act;
    Object& ball = Sphere("Ball", {0, 1, 0}, 0.5f, true);
    auto* onBall = ball.AddComponent<HookRecorder>();
    Ref<HookRecorder> ballRef = onBall;
    Seconds(1.0f);
    if (remover) {
      EXPECT_EQ(remover->calls, 1) << c.what;
    }
    if (ballRef) {
      EXPECT_EQ(ballRef->Count("collision"), c.ballHooks) << c.what;
    }
    EXPECT_EQ(phys.BodyCount(), c.bodiesAfter) << c.what;
    for (Object* o : world.AllObjects()) world.Destroy(o);
    world.EndOfFrame();
    EXPECT_EQ(phys.BodyCount(), 0u);
    EXPECT_EQ(phys.ColliderCount(), 0u);
  }
}

}  // namespace
}  // namespace engine::phystest
