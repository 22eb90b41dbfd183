// Melee and ranged enemies and their bullets in a small level with real physics and
// navigation: the hero stands where each case puts it, and the clocks are the frame loop's.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/enemies/bullet_behavior.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/enemies/ranged_enemy.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/slicing/slice_controller.h"
#include "game/ui/way_point.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "tests/game/slicing/level_fixture.h"

namespace game {
namespace {

// Steps real enemies, bullets and a hero through the frame loop and reads the outcome from
// animator triggers, agent state, the result text and the bullets still alive. The fixture
// constructor builds the floor, navigation mesh, result manager and hero; a case then places the
// hero, makes a fighter or fires a bullet, and advances by single frames or by a span of game
// time. Fighters and bullets share one result manager, whose text tells whether the level is lost.
// The hero starts far outside the enemies' radius, so a case that wants a reaction has to move it
// before running frames.
constexpr int kGroundLayer = 8;
constexpr int kPlayerLayer = 10;
constexpr int kEnemyLayer = 11;
constexpr int kBulletLayer = 14;
// A third of this is 3, the close-range limit that the cases probe at 2.99 and 3.
constexpr float kRadius = 9.0f;

// The controller has one state and no transitions that could consume a trigger, so a trigger an
// enemy sets is still readable after the frame.
engine::anim::AnimatorControllerPtr FighterController() {
  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->name = "fighter";
  controller->parameters.push_back({"Run", engine::anim::ParameterType::Bool, 0.0f});
  for (const char* trigger : {"Attack", "Shoot", "TakeDamage"})
    controller->parameters.push_back({trigger, engine::anim::ParameterType::Trigger, 0.0f});
  controller->states.push_back({});
  controller->states.back().name = "Idle";
  return controller;
}

// A long floor (top at y = 0) along z with its navigation mesh, the result manager, and a hero
// (capsule on the player layer, no body: it stays where a case puts it) with the cut plane.
class FightingEnemyTest : public testing::LevelFixture {
 protected:
  FightingEnemyTest() {
    // Agents advance through this hook, so it has to be in place before a case runs its first
    // frame.
    loop.Systems().navigation = [](float dt) { engine::nav::UpdateAgents(dt); };
    result = world.CreateObject("ResultMaster").AddComponent<ResultMaster>();
    lostPanel = &world.CreateObject("LostPanel");
    lostPanel->SetActive(false);
    result->lostPanel = lostPanel;

    engine::Object& floor = MakeProp("Floor", {0, -0.5f, 0}, "Untagged", kGroundLayer);
    // For a unit prop centred at y = -0.5, a height of 1 puts the top at 0, and the floor reaches
    // 30 units each way along z and 2 along x.
    floor.GetTransform().SetLocalScale({4, 1, 60});
    surface = world.CreateObject("Navigation").AddComponent<engine::NavSurface>();
    surface->layers = engine::LayerMask::Of(kGroundLayer);
    // The floor must exist before the mesh is built from its layer. A fatal assertion does not
    // compile in a constructor, so a failed build is reported here and the case still runs.
    EXPECT_TRUE(surface->BuildNavMesh());

    hero = &world.CreateObject("Hero");
    hero->tag = "Player";
    hero->layer = kPlayerLayer;
    auto* capsule = hero->AddComponent<engine::CapsuleCollider>();
    // Centre 0.9 and height 1.8 make the capsule span y = 0 to 1.8 above the hero's origin, so
    // bullets flying at y = 1 meet it.
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    player = hero->AddComponent<PlayerInput>();
    // As a child of the hero the plane moves with it, which is how a case brings the cut to a
    // bullet.
    cutPlane = &world.CreateObject("CutPlane", &hero->GetTransform());
    cutPlane->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    slicer = hero->AddComponent<SliceController>();
    slicer->cutPlane = cutPlane;
    PlaceHero({0, 0, 20});  // far away until a case needs it
  }

  void PlaceHero(const glm::vec3& at) { hero->GetTransform().SetPosition(at); }

  /// Root with the behaviour, an animator, death particles and a held weapon (kinematic body
  /// with a box, under a hand object). Built inactive and switched on, as after a load.
  template <class Kind>
  Kind& MakeFighter(const std::string& name, const glm::vec3& position, float facing,
                    bool ragdoll = false) {
    engine::Object& root = world.CreateObject(name);
    // Everything below is filled in before the root is switched on at the end, so the behaviours
    // find weapon, masks and agent in place when they start.
    root.SetActive(false);
    root.tag = "Enemy";
    root.layer = kEnemyLayer;
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetEulerAngles({0, facing, 0});
    root.AddComponent<engine::anim::Animator>()->controller = FighterController();
    root.AddComponent<WayPoint>();
    if (ragdoll) root.AddComponent<RagdollController>();
    engine::Object& hand = world.CreateObject("Hand", &root.GetTransform());
    hand.GetTransform().SetLocalPosition({0.3f, 1.0f, 0.2f});
    engine::Object& weapon = world.CreateObject("Weapon", &hand.GetTransform());
    weapon.layer = kEnemyLayer;
    auto* body = weapon.AddComponent<engine::Rigidbody>();
    // Kinematic, so the weapon stays with the hand instead of falling. The death case watches for
    // this flag to go off.
    body->SetKinematic(true);
    weapon.AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.6f, 0.1f});
    auto* particles = world.CreateObject("DeathParticles", &root.GetTransform())
                          .AddComponent<engine::ParticleSystem>();
    // With no automatic start, playing particles mean that the enemy has been hurt or is dying.
    particles->playOnAwake = false;
    particles->looping = false;

    auto* enemy = root.AddComponent<Kind>();
    enemy->deathParticles = particles;
    enemy->playerLayer = engine::LayerMask::Of(kPlayerLayer);
    enemy->weaponRb = body;
    enemy->radius = kRadius;
    // The branch not taken is discarded at compile time, so each kind needs to have just the
    // fields used in its own branch.
    if constexpr (std::is_same_v<Kind, MeleeEnemy>) {
      enemy->groundLayer = engine::LayerMask::Of(kGroundLayer);
      auto* agent = root.AddComponent<engine::NavAgent>();
      // The agent plans and simulates without writing the transform, which leaves placing the
      // enemy to the enemy's own code.
      agent->updatePosition = false;
      agent->speed = 3.0f;
    } else {
      engine::Object& muzzle = world.CreateObject("Muzzle", &weapon.GetTransform());
      // With hand and weapon unrotated and unscaled, the muzzle sits at (0.3, 1.0, 0.5) from the
      // root, about the middle of the hero's height.
      muzzle.GetTransform().SetLocalPosition({0, 0, 0.3f});
      enemy->muzzle = &muzzle;
      enemy->bulletPrefab = &BulletTemplate();
    }
    root.SetActive(true);
    result->enemies.emplace_back(enemy);
    return *enemy;
  }

  /// Root with the behaviour; child "Shell" with a small cube, tag "Bullet", bullet layer.
  BulletBehavior& BulletTemplate() {
    // Built on first request and then reused, so gunners and hand-fired bullets in a case share
    // one template.
    if (bulletTemplate) return *bulletTemplate;
    engine::Object& root = world.CreatePrototype("Bullet");
    bulletTemplate = root.AddComponent<BulletBehavior>();
    bulletTemplate->bulletSpeed = 6.0f;
    bulletTemplate->playerLayerMask = engine::LayerMask::Of(kPlayerLayer);
    engine::Object& shell = world.CreatePrototype("Shell", &root.GetTransform());
    // Tag and layer sit on the shell while the behaviour sits on the root, so a cut that hits the
    // shell has to find its way up to the bullet.
    shell.tag = "Bullet";
    shell.layer = kBulletLayer;
    shell.GetTransform().SetLocalScale({0.25f, 0.25f, 0.25f});
    shell.AddComponent<engine::MeshFilter>()->mesh = engine::MakeCube();
    shell.AddComponent<engine::MeshRenderer>()->materials = {propMaterial};
    shell.AddComponent<engine::BoxCollider>()->SetTrigger(true);
    return *bulletTemplate;
  }

  /// A bullet in flight, aimed as a shooter facing `facing` would aim it.
  BulletBehavior& FireBullet(const glm::vec3& from, const glm::vec3& target,
                             const glm::vec3& facing) {
    BulletBehavior* b = world.Instantiate(BulletTemplate(), from, glm::quat(1, 0, 0, 0));
    // Aim is set before the next frame runs, so the bullet's first step already has its target and
    // facing.
    b->targetPosition = target;
    b->targetForward = facing;
    return *b;
  }

  std::vector<BulletBehavior*> Bullets() const {
    std::vector<BulletBehavior*> out;
    for (BulletBehavior* b : world.FindAll<BulletBehavior>())
      if (!b->GetObject().IsDestroying()) out.push_back(b);
    return out;
  }
  static bool Triggered(EnemyBehavior& e, const char* trigger) {
    return e.GetObject().GetComponent<engine::anim::Animator>()->GetTrigger(trigger);
  }
  static void ClearTrigger(EnemyBehavior& e, const char* trigger) {
    e.GetObject().GetComponent<engine::anim::Animator>()->ResetTrigger(trigger);
  }
  static bool Running(EnemyBehavior& e) {
    return e.GetObject().GetComponent<engine::anim::Animator>()->GetBool("Run");
  }
  static engine::NavAgent& Agent(EnemyBehavior& e) {
    return *e.GetObject().GetComponent<engine::NavAgent>();
  }
  // The text is a C string; wrapping it compares characters rather than pointers.
  bool Lost() const { return std::string(result->ResultText()) == "lost"; }
  /// Frames until `seconds` of game time have passed from now.
  void RunGameSeconds(double seconds) {
    const double until = clock.GameTime() + seconds;
    while (clock.GameTime() + 1e-6 < until) Frame();
  }

  ResultMaster* result = nullptr;
  engine::Object* lostPanel = nullptr;
  engine::NavSurface* surface = nullptr;
  engine::Object* hero = nullptr;
  PlayerInput* player = nullptr;
  engine::Object* cutPlane = nullptr;
  SliceController* slicer = nullptr;
  BulletBehavior* bulletTemplate = nullptr;
};

// ---- Melee ----

class MeleeStrike : public FightingEnemyTest, public ::testing::WithParamInterface<float> {};

// Running at two time scales tells the clocks apart: the wind-up is measured in game time and the
// delay before the strike in real time, which coincide at normal speed.
TEST_P(MeleeStrike, AHeroInCloseRangeLosesToTheStrikeThatFollowsTheWindUp) {
  const float timeScale = GetParam();
  PlaceHero({0, 0, -2});  // behind the enemy, well inside a third of its radius
  MeleeEnemy& enemy = MakeFighter<MeleeEnemy>("Grunt", {0, 0, 0}, 0.0f);
  clock.SetTimeScale(timeScale);
  Frame();  // starts it; the close-range branch starts the wind-up in this frame's update
  // Takes back the delta of the frame just run, so the 1.5 s count from the beginning of the frame
  // in which the wind-up started.
  const double start = clock.GameTime() - clock.DeltaTime();
  ASSERT_TRUE(enemy.InCombat());
  EXPECT_FALSE(Running(enemy));
  EXPECT_TRUE(Agent(enemy).IsStopped());

  RunGameSeconds(0.1);
  EXPECT_NEAR(enemy.GetTransform().Forward().z, -1.0f, 1e-3f) << "turned to the hero in 0.1 s";
  // Checks before each frame that neither swing nor loss has come early. The wait is about 90
  // frames at normal speed and 900 in the slow run.
  while (clock.GameTime() - start < 1.5 - 1e-6) {
    EXPECT_FALSE(Triggered(enemy, "Attack")) << "at " << clock.GameTime() - start;
    ASSERT_FALSE(Lost()) << "at " << clock.GameTime() - start;
    Frame();
  }
  Frame();  // the wait ends in the routine phase after 1.5 s
  ASSERT_TRUE(Triggered(enemy, "Attack"));
  const double attackedAt = clock.RealTime();
  // In the slow run these 0.3 s are about 18 frames, in which game time moves just 0.03 s, so a
  // delay counted in game time would fail the final check.
  while (clock.RealTime() - attackedAt < 0.3 - 1e-6) {
    EXPECT_FALSE(Lost()) << "the strike is cast 0.3 s of real time after the swing";
    Frame();
  }
  Frame();
  EXPECT_TRUE(Lost());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, MeleeStrike, ::testing::Values(1.0f, 0.1f),
                         [](const auto& p) { return p.param == 1.0f ? "Normal" : "Slow"; });

// Both limits are exclusive: 2.99 is close range and 3 is not, a height difference of 1.9 is
// followed and 2 is not. The two step cases lie about 5.4 units away, past close range and inside
// the radius of 9, so height alone separates them.
TEST_F(FightingEnemyTest, CloseRangeEndsAtAThirdOfTheRadiusAndATwoUnitStepHoldsTheChase) {
  struct Case {
    const char* name;
    glm::vec3 hero;
    bool combat, runs, stopped;
  };
  // The enemy stands at the origin; the hero does not move.
  const Case cases[] = {
      {"just inside close range", {0, 0, 2.99f}, true, false, true},
      {"exactly a third of the radius chases", {0, 0, 3}, false, true, false},
      {"a step of 1.9 still chases", {0, 1.9f, 5}, false, true, false},
      {"a step of exactly 2 holds", {0, 2, 5}, false, false, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceHero(c.hero);
    MeleeEnemy& enemy = MakeFighter<MeleeEnemy>("Grunt" + std::to_string(i++), {0, 0, 0}, 180.0f);
    // Keeps the behaviour from acting while the agent joins the mesh. The single update called by
    // hand afterwards then shows one decision, taken from the exact starting position.
    enemy.SetEnabled(false);
    Frame();  // the agent joins the mesh
    enemy.SetEnabled(true);
    enemy.Update();
    EXPECT_EQ(enemy.InCombat(), c.combat);
    EXPECT_EQ(Running(enemy), c.runs);
    EXPECT_EQ(Agent(enemy).IsStopped(), c.stopped);
    if (c.runs) {
      EXPECT_TRUE(Agent(enemy).HasPath());
    }
    // Each round uses the same spot, so the enemy is removed, and a frame run to complete that,
    // before the next one is made.
    world.Destroy(&enemy.GetObject());
    Frame();
  }
}

TEST_F(FightingEnemyTest, AChasingEnemyRunsAlongTheMeshInTheHerosPlane) {
  // About 8.04 units away: inside the radius, beyond close range, and off the enemy's own x so
  // that the sideways alignment shows.
  PlaceHero({0.8f, 0, 8});
  MeleeEnemy& enemy = MakeFighter<MeleeEnemy>("Grunt", {0, 0, 0}, 0.0f);
  RunGameSeconds(2.0);
  const glm::vec3 at = enemy.GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, 0.8f) << "held at the hero's x";
  // At speed 3 the agent could cover 6 units in 2 s, and close range begins near z = 5, so 3 is a
  // loose lower bound.
  EXPECT_GT(at.z, 3.0f) << "ran toward the hero";
  EXPECT_NEAR(at.y, 0.0f, 0.2f) << "on the floor's mesh";
}

// A prop hurts a melee enemy only when it is moving faster than 5 units a second.
TEST_F(FightingEnemyTest, APropHurtsAMeleeEnemyOnlyFasterThanFiveUnitsASecond) {
  PlaceHero({0, 0, 30});  // far off: no combat
  const struct {
    float speed;
    bool hurt;
  } cases[] = {{0.0f, false}, {4.8f, false}, {5.2f, true}, {20.0f, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("a prop at " + std::to_string(c.speed) + " wu/s");
    // Enemies from earlier rounds stay in the level, so each round moves 4 units along z. The last
    // stands at z = 12, still 18 from the hero.
    MeleeEnemy& enemy =
        MakeFighter<MeleeEnemy>("Grunt" + std::to_string(n), {0, 0, 4.0f * n}, 0.0f);
    engine::Object& crate =
        MakeProp("Crate" + std::to_string(n), {0, 5, 4.0f * n - 2.0f}, "Sliceable", kGroundLayer);
    ++n;
    auto* body = crate.AddComponent<engine::Rigidbody>();
    Frame();
    ASSERT_FALSE(enemy.deathParticles->IsPlaying());
    // Set after the frame, so gravity has not altered the speed under test. The collision is built
    // and delivered by hand, and the crate never has to touch the enemy.
    body->SetVelocity({0.0f, 0.0f, c.speed});
    engine::Collision blow;
    blow.collider = crate.GetComponent<engine::Collider>();
    blow.rigidbody = body;
    enemy.OnCollisionEnter(blow);
    EXPECT_EQ(enemy.deathParticles->IsPlaying(), c.hurt);
    world.Destroy(&crate);
    Frame();
  }
}

TEST_F(FightingEnemyTest, WithNoGroundBelowTheEnemyDiesOnceAndDropsItsWeapon) {
  // 2.5 units above the floor: the 2-unit probe finds nothing.
  MeleeEnemy& enemy = MakeFighter<MeleeEnemy>("Jumper", {0, 2.5f, 0}, 0.0f, /*ragdoll=*/true);
  // Fetched before the first frame, so the later checks do not depend on what the enemy does with
  // its own reference while dying.
  engine::Rigidbody* weapon = enemy.weaponRb.Get();
  engine::Object& weaponObject = weapon->GetObject();
  Frame();
  EXPECT_TRUE(enemy.deathParticles->IsPlaying()) << "dying from this frame";
  EXPECT_FALSE(weapon->isKinematic) << "the weapon falls from the same frame";
  EXPECT_NE(weaponObject.GetTransform().Parent(), nullptr) << "still held until it is dead";

  RunGameSeconds(0.3);
  EXPECT_FALSE(enemy.controlable);
  EXPECT_EQ(weaponObject.GetTransform().Parent(), nullptr) << "let go once dead";
  EXPECT_FALSE(enemy.Enabled());
  // Leaves time for a second death routine to log; the count below would then exceed one.
  RunGameSeconds(2.2);
  EXPECT_EQ(CountLogged("Killed: "), 1u) << "the probe started the death routine once";
}

// ---- Ranged enemy and bullets ----

TEST_F(FightingEnemyTest, ARangedEnemyFiresEveryTwoSecondsAndAFrameWhileTheHeroIsInside) {
  PlaceHero({0, 0, -8});
  RangedEnemy& enemy = MakeFighter<RangedEnemy>("Gunner", {0, 0, 0}, 0.0f);
  std::vector<int64_t> shots;  // frame of each "Shoot"
  std::vector<double> fired;   // real time of each new bullet
  size_t bullets = 0;
  // Seven seconds at 60 frames a second, enough for at least two shots about 2 s apart.
  for (int frame = 0; frame < 60 * 7; ++frame) {
    Frame();
    if (Triggered(enemy, "Shoot")) {
      shots.push_back(frame);
      // Left set, the trigger would be recorded again on every following frame and the gap between
      // shots could not be measured.
      ClearTrigger(enemy, "Shoot");
    }
    if (Bullets().size() > bullets) {
      bullets = Bullets().size();
      fired.push_back(clock.RealTime());
    }
  }
  ASSERT_GE(shots.size(), 2u);
  EXPECT_EQ(shots[1] - shots[0], 121) << "2 s of game time plus one frame";
  ASSERT_GE(fired.size(), 1u);
  const BulletBehavior* first = Bullets().front();
  EXPECT_EQ(first->targetPosition, glm::vec3(0, 0, -8)) << "aimed where the hero stood";
  EXPECT_NEAR(first->targetForward.z, -1.0f, 1e-3f) << "the shooter's facing, turned to the hero";
}

TEST_F(FightingEnemyTest, ABulletThatReachesItsPointFliesOnAndIsNeverRemoved) {
  BulletBehavior& bullet = FireBullet({0, 1, 0}, {0, 1, 3}, {0, 0, 1});
  engine::Ref<engine::Object> root = &bullet.GetObject();
  // 0.45 s at 6 units a second is 2.7 units, short of the point at 3; the next 0.1 s brings it to
  // 3.3.
  RunGameSeconds(0.45);
  EXPECT_FALSE(bullet.FreeFall());
  RunGameSeconds(0.1);
  EXPECT_TRUE(bullet.FreeFall()) << "3 units at 6 per second";
  const glm::vec3 arrived = bullet.GetTransform().Position();
  RunGameSeconds(3.0);
  // The reference turns null once its object is destroyed, so this must hold before the bullet is
  // read again.
  ASSERT_TRUE(root);
  EXPECT_GT(glm::distance(bullet.GetTransform().Position(), arrived), 10.0f);
}

TEST_F(FightingEnemyTest, ABulletIsHarmlessDuringTheLiveCutAndLosesTheLevelTheFrameAfter) {
  PlaceHero({0, 0, 0});
  Frame();
  player->canCut = true;
  // Parked in front of the hero's capsule: its ray along +z meets it every frame.
  FireBullet({0, 1, -0.6f}, {0, 1, -0.6f}, {0, 0, 1}).bulletSpeed = 0.0f;
  // Ten frames in front of the hero without a loss show that the cut flag holds the hit back,
  // since the first frame after it is cleared loses.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(Lost());
  player->canCut = false;
  Frame();
  EXPECT_TRUE(Lost());
}

TEST_F(FightingEnemyTest, AfterTheLevelHasEndedNoBulletLosesIt) {
  PlaceHero({0, 0, 0});
  Frame();
  result->endOfGame = true;  // won a moment ago
  // The same parked bullet as in the live-cut case, here without the cut flag, so the ended level
  // is what prevents the loss.
  FireBullet({0, 1, -0.6f}, {0, 1, -0.6f}, {0, 0, 1}).bulletSpeed = 0.0f;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_STREQ(result->ResultText(), "playing");
  EXPECT_FALSE(lostPanel->ActiveSelf());
}

TEST_F(FightingEnemyTest, ACutBulletLeavesTwoHalvesAndItsRootIsGoneAtTheEndOfTheFrame) {
  BulletBehavior& bullet = FireBullet({0, 1, 5}, {0, 1, 5}, {0, 0, -1});
  engine::Ref<engine::Object> root = &bullet.GetObject();
  Frame();
  // Moves the hero, and the cut plane with it, onto the bullet so that the plane passes through
  // the shell.
  hero->GetTransform().SetPosition({0, 1, 5});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kBulletLayer)));
  EXPECT_EQ(slicer->bullet.Get(), &bullet);
  EXPECT_EQ(ObjectsTagged("LevelNumber").size(), 2u);
  // Removal waits for the end of the frame, so the bullet can still be read here but not after the
  // next one.
  EXPECT_TRUE(Logged("HitName: " + bullet.GetObject().name));
  EXPECT_TRUE(root) << "still there until the frame ends";
  Frame();
  EXPECT_FALSE(root);
  EXPECT_EQ(ObjectsTagged("LevelNumber").size(), 2u) << "the halves stay";
}

// ---- Both kinds ----

TEST_F(FightingEnemyTest, AnEnemyCutAfterItsTriggerStillStrikesOrFires) {
  // Melee: the swing has started when the cut lands; the strike still comes.
  {
    PlaceHero({0, 0, -2});
    MeleeEnemy& enemy = MakeFighter<MeleeEnemy>("Grunt", {0, 0, 0}, 180.0f);
    while (!Triggered(enemy, "Attack") && clock.GameTime() < 3.0) Frame();
    ASSERT_TRUE(Triggered(enemy, "Attack"));
    // Lands between the swing and the strike 0.3 s later, so the strike is still pending when the
    // enemy dies.
    enemy.KillBoy();
    Frame();
    EXPECT_FALSE(enemy.Enabled()) << "dead and switched off";
    RunGameSeconds(0.35);
    EXPECT_TRUE(Lost());
  }
  // Ranged: the shot leaves all the same.
  result->endOfGame = false;
  PlaceHero({0, 0, -2});
  // Eight units from the hero, within the radius of 9, and already facing it.
  RangedEnemy& gunner = MakeFighter<RangedEnemy>("Gunner", {0, 0, 6}, 180.0f);
  while (!Triggered(gunner, "Shoot") && clock.GameTime() < 8.0) Frame();
  ASSERT_TRUE(Triggered(gunner, "Shoot"));
  // Counted after the trigger but before the delayed shot leaves, so exactly one more bullet is
  // expected.
  const size_t before = Bullets().size();
  gunner.KillBoy();
  RunGameSeconds(0.35);
  EXPECT_EQ(Bullets().size(), before + 1);
}

}  // namespace
}  // namespace game
