// The hero's controller once the game runs: the aim from the stick, the release, the dash to the
// aim end in the plane x = startX, the cut effects and the cool-down.

#include <cmath>

#include "game/economy/shop.h"
#include "game/rules/game_rules.h"
#include "hero_fixture.h"
#include "platform/core/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace game::testing {
namespace {

using PlayerInputTest = HeroFixture;

const glm::vec2 kPress{270.0f, 585.0f};

int ShapesWith(const engine::World& world, const std::shared_ptr<Weapon>& weapon) {
  int n = 0;
  for (ShapeBehavior* s : world.FindAll<ShapeBehavior>()) n += s->_weapon == weapon;
  return n;
}

TEST_F(PlayerInputTest, AimEndIsTheHeroPlusTheStickVectorTimesTheLineLengthInTheYZPlane) {
  struct Case {
    const char* name;
    glm::vec2 finger;  // drag from the press point, px
    glm::vec2 hv;      // expected stick deflection (horizontal, vertical)
  } cases[] = {
      {"stick at rest", {0, 0}, {0, 0}},
      {"half right", {50, 0}, {0.5f, 0}},
      {"full up", {0, 100}, {0, 1}},
      {"beyond the rim, right", {300, 0}, {1, 0}},
      {"left and up on the rim", {-60, 80}, {-0.6f, 0.8f}},
      {"beyond the rim, diagonal up and left", {-200, 200}, {-std::sqrt(0.5f), std::sqrt(0.5f)}},
  };
  StartDirectly();
  for (const Case& c : cases) {
    ASSERT_TRUE(player->canDraw) << c.name;
    Down(kPress);
    Move(kPress + c.finger);
    Frame();
    const glm::vec3 p = hero->GetTransform().Position();
    const glm::vec3 expected = p + glm::vec3(0.0f, c.hv.y, c.hv.x) * kLineLength;
    EXPECT_TRUE(line->Enabled()) << c.name;
    EXPECT_NEAR(glm::distance(line->GetPosition(0), p), 0.0f, 1e-5f) << c.name;
    EXPECT_NEAR(glm::distance(line->GetPosition(1), expected), 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(glm::distance(player->joystickPoint, expected), 0.0f, 1e-4f) << c.name;

    // The release keeps the last held aim end though the stick reads zero by then.
    Up(kPress + c.finger);
    EXPECT_EQ(stick->InputVector(), glm::vec2(0.0f)) << c.name;
    EXPECT_FALSE(cursor->Enabled()) << c.name;
    EXPECT_NEAR(glm::distance(player->joystickPoint, expected), 0.0f, 1e-4f) << c.name;
    EXPECT_EQ(player->sliceStartPosition, p) << c.name;
    EXPECT_FALSE(line->Enabled()) << c.name;
    Frames(60);  // dash and cool-down
  }
}

// The dash is a tween that ignores collisions: unless it rises, it slides along solid ground
// and stops where the hero's standing body meets a wall, and the aim line shows that route.
// What the slicer may cut (the slice layer) does not stop it. The stop lies within 3 cm of
// touching: the contact test counts a little margin.
TEST_F(PlayerInputTest, TheDashStopsWhereTheHeroWouldMeetSolidGroundAndTheLineShowsIt) {
  // The ground's top is at y 0.5, 0.2 below the hero's capsule; a wall's face at z 4; a
  // platform's underside at y 3.5.
  engine::Object& wall = world.CreateObject("Wall");
  wall.layer = kGroundLayer;
  wall.GetTransform().SetPosition({3.0f, 2.0f, 4.5f});
  wall.AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 1.0f});
  engine::Object& overhead = world.CreateObject("Overhead");
  overhead.layer = kGroundLayer;
  overhead.GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
  overhead.AddComponent<engine::BoxCollider>()->SetSize({4.0f, 1.0f, 2.0f});
  engine::Object& crate = world.CreateObject("Crate");
  crate.layer = kSliceLayer;
  crate.GetTransform().SetPosition({3.0f, 1.2f, -3.0f});
  crate.AddComponent<engine::BoxCollider>();
  struct Case {
    const char* name;
    glm::vec2 finger;  // drag from the press point, px
    glm::vec3 end;
  } cases[] = {
      {"straight down onto the ground", {0, -100}, {3.0f, 1.0f, 0.0f}},
      {"diagonally down: slides along the ground into the wall", {100, -100}, {3.0f, 1.0f, 3.7f}},
      {"along the ground into the wall", {100, 0}, {3.0f, 1.2f, 3.7f}},
      {"up through a platform overhead, as a jump", {0, 100}, {3.0f, 7.2f, 0.0f}},
      {"through a crate the slicer may cut", {-100, 0}, {3.0f, 1.2f, -6.0f}},
  };
  StartDirectly();
  for (const Case& c : cases) {
    hero->GetTransform().SetPosition(kHeroStart);
    ASSERT_TRUE(HoldUntil([&] { return player->canDraw; })) << c.name;
    Down(kPress);
    Move(kPress + c.finger);
    Frame();
    const glm::vec3 lineEnd = line->GetPosition(line->PositionCount() - 1);
    EXPECT_NEAR(glm::distance(lineEnd, c.end), 0.0f, 0.03f)
        << c.name << ": the line ends at z " << lineEnd.z << ", y " << lineEnd.y;
    Up(kPress + c.finger);
    ASSERT_TRUE(HoldUntil([&] { return player->canCut; })) << c.name;
    ASSERT_TRUE(HoldUntil([&] { return !player->canCut; })) << c.name;
    const glm::vec3 at = hero->GetTransform().Position();
    EXPECT_NEAR(glm::distance(at, c.end), 0.0f, 0.03f)
        << c.name << ": the dash ended at z " << at.z << ", y " << at.y;
  }
}

// Off a ledge the dash slides to its edge and goes on down to the ground below; a jump whose
// end lies inside a block ends below the block, at the last free point of its way, instead of
// leaving the hero inside it.
TEST_F(PlayerInputTest, ADashGoesDownOffALedgeAndAJumpNeverEndsInsideABlock) {
  // A ledge whose top is at y 2.5, its edge at z 1; a block over y 3..7, z 8..11.
  engine::Object& ledge = world.CreateObject("Ledge");
  ledge.layer = kGroundLayer;
  ledge.GetTransform().SetPosition({3.0f, 1.5f, -2.0f});
  ledge.AddComponent<engine::BoxCollider>()->SetSize({4.0f, 2.0f, 6.0f});
  engine::Object& block = world.CreateObject("Block");
  block.layer = kGroundLayer;
  block.GetTransform().SetPosition({3.0f, 5.0f, 9.5f});
  block.AddComponent<engine::BoxCollider>()->SetSize({4.0f, 4.0f, 3.0f});
  StartDirectly();

  // From the ledge (standing at y 3), down and forward.
  hero->GetTransform().SetPosition({3.0f, 3.0f, 0.0f});
  Frames(60);  // settles on the ledge
  Down(kPress);
  Move(kPress + glm::vec2(100.0f, -100.0f));
  Frame();
  const glm::vec3 lineEnd = line->GetPosition(line->PositionCount() - 1);
  EXPECT_GE(line->PositionCount(), 3) << "the line bends at the ledge's edge";
  Up(kPress + glm::vec2(100.0f, -100.0f));
  ASSERT_TRUE(HoldUntil([&] { return player->canCut; }));
  ASSERT_TRUE(HoldUntil([&] { return !player->canCut; }));
  glm::vec3 at = hero->GetTransform().Position();
  EXPECT_NEAR(at.y, 1.0f, 0.03f) << "landed on the ground below, z " << at.z;
  EXPECT_GT(at.z, 1.3f) << "past the ledge's edge";
  EXPECT_NEAR(glm::distance(at, lineEnd), 0.0f, 0.03f) << "the line showed where it ends";

  // From the ground short of the block, up into it.
  ASSERT_TRUE(HoldUntil([&] { return player->canDraw; }));
  hero->GetTransform().SetPosition({3.0f, 1.0f, 7.5f});
  Frames(60);
  Down(kPress);
  Move(kPress + glm::vec2(40.0f, 80.0f));
  Frame();
  Up(kPress + glm::vec2(40.0f, 80.0f));
  ASSERT_TRUE(HoldUntil([&] { return player->canCut; }));
  ASSERT_TRUE(HoldUntil([&] { return !player->canCut; }));
  at = hero->GetTransform().Position();
  EXPECT_LE(at.y + 0.5f, 3.0f + 0.03f) << "the hero's head stays below the block, z " << at.z;
  EXPECT_GT(at.y, 2.0f) << "it rose as far as it could";
}

TEST_F(PlayerInputTest, PressAndReleaseInOneFrameKeepTheEarlierAimEnd) {
  StartDirectly();
  player->joystickPoint = {3.0f, 4.0f, 5.0f};
  input.PointerDown(kPress);
  input.PointerUp(kPress);
  Frame();
  EXPECT_FALSE(line->Enabled());
  EXPECT_EQ(player->joystickPoint, glm::vec3(3.0f, 4.0f, 5.0f));
  EXPECT_FALSE(Logged("Begin of mouse input"));
  EXPECT_FALSE(player->canDraw);
}

TEST_F(PlayerInputTest, DashEndsAtTheAimEndInThePlaneOfStartXAfterTwoTenthsOfASecond) {
  StartDirectly();
  ASSERT_FLOAT_EQ(player->startX, kHeroStart.x);
  // The hero has drifted off its plane; the dash brings it back.
  hero->GetTransform().SetPosition(kHeroStart + glm::vec3(0.5f, 0.0f, 0.0f));
  Frame();

  Down(kPress);
  Move(kPress + glm::vec2(60.0f, 80.0f));
  Frame();
  const glm::vec3 aimEnd = player->joystickPoint;
  Up(kPress + glm::vec2(60.0f, 80.0f));
  ASSERT_TRUE(body->isKinematic);

  // The strike event of the cut clip opens the cut window and starts the dash.
  ASSERT_TRUE(HoldUntil([&] { return player->canCut; }));
  EXPECT_EQ(ShapesWith(world, sword), 1);
  const double strikeGameTime = clock.GameTime();

  const glm::vec3 target(kHeroStart.x, aimEnd.y, aimEnd.z);
  int frames = 0;
  while (player->canCut && frames < 60) {
    EXPECT_TRUE(body->isKinematic) << "frame " << frames;
    EXPECT_GT(glm::distance(hero->GetTransform().Position(), target), 1e-4f) << "frame " << frames;
    Frame();
    ++frames;
  }
  // 0.2 s of game time at 1/60 s a frame, give or take the float sum of frame times.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  EXPECT_NEAR(clock.GameTime() - strikeGameTime, 0.2, kFrame + 1e-6);
  EXPECT_NEAR(glm::distance(hero->GetTransform().Position(), target), 0.0f, 1e-4f);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(player->inputReleased);
  EXPECT_FALSE(player->sliceOnce);

  // Effects: at the strike, 0.07 s of real time later (the template's weapon: none), at the end.
  EXPECT_EQ(ShapesWith(world, sword), 2);
  EXPECT_EQ(ShapesWith(world, nullptr), 1);
  Frames(10);
  for (ShapeBehavior* shape : world.FindAll<ShapeBehavior>()) {
    auto* sparks = shape->GetObject().GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    glm::vec4 tint(0.0f);
    const bool tinted = sparks->PropertyBlock().GetColor("_BaseColor", tint);
    EXPECT_EQ(tinted, shape->_weapon != nullptr);
    EXPECT_EQ(sparks->IsPlaying(), shape->_weapon != nullptr);
    if (tinted) {
      EXPECT_EQ(tint, sword->particleColor);
      EXPECT_EQ(shape->currentColor, sword->particleColor);
      glm::vec4 emission(0.0f);
      EXPECT_TRUE(sparks->PropertyBlock().GetColor("_EmissionColor", emission));
      EXPECT_EQ(emission, sword->particleColor);
    }
  }
}

TEST_F(PlayerInputTest, CutsDuringTheDashPayEachAndStartOnePulseRunCountedAlongTheAimLine) {
  auto* shop = world.CreateObject("Shop").AddComponent<Shop>();
  shop->_inventory = player->_inventory;
  // The cut plane rides with the hero; its scale is the half size of the box the slicer checks.
  engine::Object& plane = world.CreateObject("CutPlane", &hero->GetTransform());
  plane.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  slicer->cutPlane = &plane;
  StartDirectly();

  // Three crates on the aim line (0, 0.8, 0.6) from the hero, one off it.
  const glm::vec3 direction(0.0f, 0.8f, 0.6f);
  const glm::vec3 p = hero->GetTransform().Position();
  auto crate = [&](const char* name, glm::vec3 at) {
    engine::Object& o = world.CreateObject(name);
    o.tag = "Sliceable";
    o.layer = kSliceLayer;
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(glm::vec3(0.6f));
    o.AddComponent<engine::MeshFilter>()->mesh = engine::MakeCube();
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::BoxCollider>();
    return engine::Ref<engine::Object>(&o);
  };
  std::vector<engine::Ref<engine::Object>> onLine = {crate("Crate1", p + direction * 1.5f),
                                                     crate("Crate2", p + direction * 3.0f),
                                                     crate("Crate3", p + direction * 4.5f)};
  engine::Ref<engine::Object> aside = crate("AsideCrate", p + glm::vec3(0.0f, 0.0f, -4.0f));
  Frame();

  Down(kPress);
  Move(kPress + glm::vec2(60.0f, 80.0f));
  Frame();
  Up(kPress + glm::vec2(60.0f, 80.0f));
  ASSERT_TRUE(HoldUntil([&] { return player->canCut; }));
  ASSERT_TRUE(HoldUntil([&] { return !player->canCut; }));
  Frames(30);

  for (const auto& c : onLine) EXPECT_FALSE(c);
  EXPECT_TRUE(aside);
  EXPECT_EQ(player->_inventory->coins, 3 * Rules().coinsPerCut);  // each of the three cuts
  // Counted once, at the first cut: the crate being cut has already left the queries, so two
  // colliders lie on the ray, and two pulses are given whether or not the dash outlasts them.
  EXPECT_EQ(pulses->Count(engine::HapticKind::MediumImpact), 2);
  EXPECT_EQ(CountLogged("Vibrate Small"), 2);
  EXPECT_FALSE(player->sliceOnce);
}

TEST_F(PlayerInputTest, CoolDownOfThreeQuartersOfASecondThenAHeldFingerAimsWithoutANewPress) {
  StartDirectly();
  Down(kPress);
  Frame();
  const double releaseTime = clock.GameTime() + kFrame;
  Up(kPress);
  ASSERT_FALSE(player->canDraw);

  // Press again at once and keep the finger down: nothing aims until the cool-down ends.
  Down(kPress + glm::vec2(0.0f, 50.0f));
  while (!player->canDraw && clock.GameTime() < releaseTime + 2.0) {
    EXPECT_FALSE(line->Enabled());
    Frame();
  }
  ASSERT_TRUE(player->canDraw);
  EXPECT_NEAR(clock.GameTime() - releaseTime, 0.75, 2 * kFrame);
  EXPECT_TRUE(animator->GetTrigger("Cut") || animator->IsInState("Cut") ||
              animator->InTransition());

  // The held finger aims from the next frame on.
  Move(kPress + glm::vec2(0.0f, 100.0f));
  EXPECT_TRUE(line->Enabled());
  const glm::vec3 p = hero->GetTransform().Position();
  EXPECT_NEAR(glm::distance(line->GetPosition(1), p + glm::vec3(0.0f, 0.5f, 0.0f) * kLineLength),
              0.0f, 1e-4f);
}

TEST_F(PlayerInputTest, AfterTheLevelEndsPressesAreIgnored) {
  StartDirectly();
  result->endOfGame = true;
  Down(kPress);
  Move(kPress + glm::vec2(0.0f, 100.0f));
  EXPECT_FALSE(line->Enabled());
  EXPECT_TRUE(player->canDraw);
  Up(kPress + glm::vec2(0.0f, 100.0f));
  EXPECT_FALSE(body->isKinematic);
}

TEST_F(PlayerInputTest, GroundProbeFeedsTheAnimatorAndOnlyAGroundedHeroTurnsWhileAiming) {
  StartDirectly();
  Frames(3);
  EXPECT_TRUE(player->isGrounded);
  EXPECT_TRUE(animator->GetBool("isGrounded"));

  // Aim behind the hero (toward -z): the grounded hero turns about the vertical axis only. The
  // turn is slow once the wind-up freezes time, so it is only under way here.
  Down(kPress);
  Move(kPress + glm::vec2(-100.0f, 60.0f));
  Frames(40);
  const glm::vec3 forward = hero->GetTransform().Forward();
  EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
  EXPECT_LT(forward.z, 0.95f);
  Up(kPress + glm::vec2(-100.0f, 60.0f));
  Frames(60);

  // Lifted off the ground: held frames still draw the line but do not turn the hero.
  hero->GetTransform().SetPosition(kHeroStart + glm::vec3(0.0f, 5.0f, 0.0f));
  Frames(3);
  ASSERT_FALSE(player->isGrounded);
  EXPECT_FALSE(animator->GetBool("isGrounded"));
  const glm::quat before = hero->GetTransform().Rotation();
  Down(kPress);
  Move(kPress + glm::vec2(100.0f, 0.0f));
  Frames(20);
  EXPECT_TRUE(line->Enabled());
  EXPECT_NEAR(std::abs(glm::dot(hero->GetTransform().Rotation(), before)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
