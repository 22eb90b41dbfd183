/*
 * Checks how enemies die and what that does to the level, on a small world built in code. A test
 * makes enemies, starts the game so that the result manager lists them, then kills by a cut, by a
 * blow passed to the contact hook, or by the hazard and the fall limit. The hero carries the cut
 * plane as a child, so moving the hero aims the next slice. Deaths play out over several frames,
 * so most tests run the clock past a wait and then look at the living list, the marker, the object
 * and the result text.
 */
#include "game/enemies/enemy_behavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/enemies/ragdoll_controller.h"
#include "game/enemies/simple_enemy.h"
#include "game/enemies/trigger_death.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/slicing/slice_controller.h"
#include "game/ui/way_point.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/slicing/level_fixture.h"

namespace game {
namespace {

// Goes on the root of each enemy and into the mask of each slice, so both sides must keep using
// the same number for a cut to find an enemy.
constexpr int kEnemyLayer = 10;

// The single state has no transition, so nothing set up here uses up the trigger: once fired it
// stays readable until the damage test resets it.
engine::anim::AnimatorControllerPtr HurtController() {
  auto controller = std::make_shared<engine::anim::AnimatorController>();
  controller->name = "enemy";
  controller->parameters.push_back({"TakeDamage", engine::anim::ParameterType::Trigger, 0.0f});
  controller->states.push_back({});
  controller->states.back().name = "Idle";
  return controller;
}

// A started ordinary level: result manager, game start (already past the first touch), the
// marker canvas with a marker template, and a hero whose cut plane sits where it is moved.
class EnemyTest : public testing::LevelFixture {
 protected:
  EnemyTest() {
    result = world.CreateObject("ResultMaster").AddComponent<ResultMaster>();
    settings = world.CreateObject("GameSettings").AddComponent<GameSettings>();
    lostPanel = &world.CreateObject("LostPanel");
    // Hidden at the start, so a panel found active later shows that the loss was acted on.
    lostPanel->SetActive(false);
    result->lostPanel = lostPanel;

    // Has to exist before the first enemy: the creation test expects a marker below this name as
    // soon as MakeEnemy returns.
    engine::Object& canvas = world.CreateObject("EnemyCanvas");
    canvas.AddComponent<engine::ui::Canvas>();
    markerTemplate = &world.CreatePrototype("Marker");
    markerTemplate->AddComponent<engine::ui::Image>();
    engine::Object& label = world.CreatePrototype("Distance", &markerTemplate->GetTransform());
    label.AddComponent<engine::ui::Text>();

    hero = &world.CreateObject("Hero");
    // As a child of the hero with no offset of its own, the plane lands wherever CutAt puts the
    // hero.
    cutPlane = &world.CreateObject("CutPlane", &hero->GetTransform());
    cutPlane->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    slicer = hero->AddComponent<SliceController>();
    slicer->cutPlane = cutPlane;
  }

  /// Root: tag "Enemy", main box collider, the behaviour, a WayPoint, an animator with the
  /// "TakeDamage" trigger, death particles; child "Body" with a skinned cube on bone "Hips".
  SimpleEnemy& MakeEnemy(const std::string& name, const glm::vec3& position, int lives = 0,
                         bool armored = false, bool ragdoll = false) {
    engine::Object& root = world.CreateObject(name);
    root.SetActive(false);  // designer fields in place before the creation step, as after a load
    root.tag = "Enemy";
    root.layer = kEnemyLayer;
    root.GetTransform().SetPosition(position);
    root.AddComponent<engine::anim::Animator>()->controller = HurtController();
    if (ragdoll) root.AddComponent<RagdollController>();
    root.AddComponent<WayPoint>();
    root.AddComponent<engine::BoxCollider>();
    engine::Object& hips = world.CreateObject("Hips", &root.GetTransform());
    engine::Object& body = world.CreateObject("Body", &root.GetTransform());
    auto mesh = engine::MakeCube();
    // Each vertex follows joint 0 with full weight. With an identity bind matrix and the bone at
    // the root's origin, the skin shows a unit cube around the enemy: at (0, 1, 3) it spans 0.5 to
    // 1.5 in y.
    mesh->joints.assign(mesh->positions.size(), glm::uvec4(0));
    mesh->weights.assign(mesh->positions.size(), glm::vec4(1, 0, 0, 0));
    auto* skin = body.AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->materials = {propMaterial};
    skin->bones = {engine::Ref<engine::Object>(&hips)};
    skin->inverseBindMatrices = {glm::mat4(1.0f)};
    skin->rootBone = &hips;
    engine::Object& effect = world.CreateObject("DeathParticles", &root.GetTransform());
    auto* particles = effect.AddComponent<engine::ParticleSystem>();
    // Silent until asked, so particles seen playing are evidence of a death and not of the
    // object's creation.
    particles->playOnAwake = false;
    particles->looping = false;

    auto* enemy = root.AddComponent<SimpleEnemy>();
    enemy->lives = lives;
    enemy->armored = armored;
    enemy->deathParticles = particles;
    enemy->enemyWaypointPrefab = markerTemplate;
    // Activation comes last because the creation step reads the fields set above, among them the
    // marker template.
    root.SetActive(true);
    return *enemy;
  }

  // Enemies belong in the world before the first call, which puts them on the living list. An
  // enemy made later has to be added by hand, as the damage test does.
  void StartGame() {
    settings->StartGame();
    Frame();
  }
  // Compares pointers without reading through the one passed in, so the question can still be put
  // once the enemy's object has been destroyed.
  bool Living(const EnemyBehavior* enemy) const {
    for (const auto& e : result->enemies)
      if (e.Get() == enemy) return true;
    return false;
  }
  // Only aims: nothing is cut until the test calls Slice.
  void CutAt(const glm::vec3& position) { hero->GetTransform().SetPosition(position); }
  engine::ui::Image* Marker(EnemyBehavior& enemy) {
    return enemy.GetObject().GetComponent<WayPoint>()->img.Get();
  }
  /// Whether the marker's image or its distance label would still be drawn.
  bool MarkerShown(EnemyBehavior& enemy) {
    WayPoint* wayPoint = enemy.GetObject().GetComponent<WayPoint>();
    // A missing component counts as not drawn. Looking at the whole hierarchy also catches a label
    // that is hidden through its parent while its own flag is still on.
    auto drawn = [](const engine::Component* c) {
      return c && c->Enabled() && c->GetObject().ActiveInHierarchy();
    };
    return drawn(wayPoint->img.Get()) || drawn(wayPoint->meter.Get());
  }

  /// A "Sliceable" crate's collider, to strike enemies with through their contact hook.
  engine::Collision BlowFrom(const char* tag = "Sliceable") {
    // Each call leaves another crate in the world, at x = 20, away from the enemies. Only the
    // collider of the collision is filled in, so contact points and the like keep their defaults.
    engine::Object& crate = MakeProp("Crate", {20, 0, 0}, tag, 0);
    engine::Collision c;
    c.collider = crate.GetComponent<engine::Collider>();
    return c;
  }
  void RunGameSeconds(double seconds) {
    // Measured in game time, so at a time scale of 0.5 the same call runs about twice as many
    // frames. The small slack in the loop keeps rounding in the summed frame times from adding one
    // more frame.
    const double until = clock.GameTime() + seconds;
    while (clock.GameTime() + 1e-6 < until) Frame();
  }
  /// The kill that won the level plays its slow motion, the designer's length of real time
  /// from the frame that saw the list empty; the win comes at its end.
  void RunLastKill() {
    ASSERT_TRUE(result->WinPending());
    EXPECT_TRUE(result->endOfGame) << "decided at the kill";
    EXPECT_EQ(result->ResultText(), std::string("playing")) << "the win waits for the panel";
    // Counted from this call in real time, which slow motion does not stretch. Call it right after
    // the frame that saw the list empty, while the win is still pending.
    const double until = clock.RealTime() + result->lastKillSeconds;
    while (clock.RealTime() + 1e-6 < until) Frame();
    EXPECT_FALSE(result->WinPending());
  }

  // Filled in by the constructor and pointing at things the world created; no test here destroys
  // them, so they hold for the whole test.
  ResultMaster* result = nullptr;
  GameSettings* settings = nullptr;
  engine::Object* lostPanel = nullptr;
  engine::Object* markerTemplate = nullptr;
  engine::Object* hero = nullptr;
  engine::Object* cutPlane = nullptr;
  SliceController* slicer = nullptr;
};

TEST_F(EnemyTest, CreationPutsAMarkerUnderTheEnemyCanvasAndHandsItToTheWayPoint) {
  SimpleEnemy& enemy = MakeEnemy("Grunt", {0, 1, 3});
  engine::Object* canvas = world.FindObject("EnemyCanvas");
  ASSERT_EQ(canvas->GetTransform().ChildCount(), 1u);
  engine::Object& marker = canvas->GetTransform().Child(0)->GetObject();
  WayPoint* wayPoint = enemy.GetObject().GetComponent<WayPoint>();
  EXPECT_EQ(wayPoint->img.Get(), marker.GetComponent<engine::ui::Image>());
  ASSERT_NE(wayPoint->meter.Get(), nullptr);
  EXPECT_EQ(wayPoint->meter.Get(),
            marker.GetTransform().Child(0)->GetObject().GetComponent<engine::ui::Text>());
  // Placed at the enemy's own position from the start, with no frame run in between.
  EXPECT_EQ(marker.GetTransform().Position(), glm::vec3(0, 1, 3));
}

TEST_F(EnemyTest, ACutEnemyLeavesTheLivingListInTheSameFrameAndTheLastOneWinsTheLevel) {
  SimpleEnemy& first = MakeEnemy("Grunt", {0, 1, 0});
  SimpleEnemy& second = MakeEnemy("Brute", {0, 1, 6});
  // Taken before the cut, because the reference turns null once the object is destroyed; that is
  // how the later check sees the skinned part go.
  engine::Ref<engine::Object> firstBody =
      first.GetTransform().Find("Body") ? &first.GetTransform().Find("Body")->GetObject() : nullptr;
  StartGame();
  ASSERT_EQ(result->enemies.size(), 2u);

  CutAt({0, 1, 0});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
  EXPECT_FALSE(Living(&first)) << "off the list before the frame ends";
  EXPECT_TRUE(Living(&second));
  EXPECT_EQ(first.GetObject().tag, "Untagged");
  EXPECT_FALSE(first.controlable);
  EXPECT_FALSE(MarkerShown(first));
  EXPECT_FALSE(first.GetObject().GetComponent<engine::anim::Animator>()->Enabled());
  EXPECT_TRUE(first.deathParticles->IsPlaying());
  EXPECT_TRUE(Logged("Enemy name: Grunt (SimpleEnemy)"));
  EXPECT_EQ(ObjectsTagged("LevelNumber").size(), 2u) << "the baked body split in two";
  ASSERT_EQ(slicer->enemy.size(), 1u);
  Frame();
  EXPECT_FALSE(firstBody) << "the skinned part is replaced by its halves";
  EXPECT_EQ(result->ResultText(), std::string("playing"));

  // Its remains are an ordinary object now, with no mesh of their own: nothing to split.
  for (engine::Object* half : ObjectsTagged("LevelNumber")) world.Destroy(half);
  // Lets the destruction of the halves take effect before the slicer looks again.
  Frame();
  EXPECT_FALSE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));

  CutAt({0, 1, 6});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
  EXPECT_TRUE(result->enemies.empty());
  // The result manager notices the empty list during a frame; only then is the win pending, as
  // RunLastKill requires.
  Frame();
  EXPECT_TRUE(result->endOfGame);
  RunLastKill();
  EXPECT_EQ(result->ResultText(), std::string("won"));
}

TEST_F(EnemyTest, ACutPartKeepsTheSizeItShowedWhateverItsOwnScale) {
  // The skin follows its bone, so the part's own scale never showed; the bake resets it to 1.
  const glm::vec3 scales[] = {glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(0.5f, 1.0f, 3.0f)};
  int n = 0;
  for (const glm::vec3& scale : scales) {
    SCOPED_TRACE(n);
    // Four units apart, at z = 0, 4 and 8, so that a cut meets only the enemy of its own round.
    const glm::vec3 at(0.0f, 1.0f, 4.0f * static_cast<float>(n++));
    SimpleEnemy& enemy = MakeEnemy("Grunt", at);
    enemy.GetTransform().Find("Body")->SetLocalScale(scale);
    CutAt(at);
    ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
    // Starts inside out, so the first vertex sets both corners. World positions are gathered over
    // both halves, because only together do they fill the original cube.
    glm::vec3 lo(1e9f), hi(-1e9f);
    std::vector<engine::Object*> halves = ObjectsTagged("LevelNumber");
    ASSERT_EQ(halves.size(), 2u);
    for (engine::Object* half : halves) {
      const engine::Mesh& mesh = *half->GetComponent<engine::MeshFilter>()->mesh;
      for (const glm::vec3& p : mesh.positions) {
        const glm::vec3 w = half->GetTransform().TransformPoint(p);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
    }
    // The unit cube the enemy showed, around its hips.
    EXPECT_NEAR(glm::distance(lo, at - glm::vec3(0.5f)), 0.0f, 1e-4f);
    // For the third enemy the corners are (-0.5, 0.5, 7.5) and (0.5, 1.5, 8.5). Had its scale of 3
    // in z been applied, the box would have reached from 6.5 to 9.5.
    EXPECT_NEAR(glm::distance(hi, at + glm::vec3(0.5f)), 0.0f, 1e-4f);
    // The next round counts exactly two halves by tag, so these must be gone by then.
    for (engine::Object* half : halves) world.Destroy(half);
    Frame();
  }
}

// Baking once kept only the first of the skin's materials, so a cut enemy turned one colour.
TEST_F(EnemyTest, ACutEnemysHalvesKeepEveryMaterialOfTheSkinAndCapWithItsOwn) {
  const engine::MaterialPtr cloth = NamedMaterial("materials/cloth.json");
  const engine::MaterialPtr cutFace = NamedMaterial("materials/cut.json");
  // Different from both materials of the skin, so it would stand out in the lists below if the cap
  // took it.
  slicer->slicedMaterial = cutFace;
  SimpleEnemy& enemy = MakeEnemy("Grunt", {0, 1, 0});
  // The cube's faces in two sub-meshes: skin and cloth.
  auto* skin =
      enemy.GetTransform().Find("Body")->GetObject().GetComponent<engine::SkinnedMeshRenderer>();
  // A copy, since the sub-meshes are about to be rewritten and the renderer's mesh is held through
  // a shared pointer.
  auto mesh = std::make_shared<engine::Mesh>(*skin->sharedMesh);
  std::vector<uint32_t> all = mesh->subMeshes.front().indices;
  // Halves the number of triangles, rounding down, then turns it back into indices: 36 indices
  // give 36 / 6 * 3 = 18, six triangles on each side.
  const size_t half = all.size() / 6 * 3;  // whole triangles
  mesh->subMeshes = {{{all.begin(), all.begin() + half}}, {{all.begin() + half, all.end()}}};
  skin->sharedMesh = mesh;
  skin->materials = {propMaterial, cloth};

  CutAt({0, 1, 0});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
  std::vector<engine::Object*> halves = ObjectsTagged("LevelNumber");
  ASSERT_EQ(halves.size(), 2u);
  // The first two slots are the skin's materials in their old order. The third belongs to the cap
  // and repeats the skin's first material, not the one set on the slicer.
  for (engine::Object* h : halves)
    EXPECT_EQ(h->GetComponent<engine::MeshRenderer>()->materials,
              (std::vector<engine::MaterialPtr>{propMaterial, cloth, propMaterial}));
}

TEST_F(EnemyTest, ACutKillsWhateverItsLivesAndArmourSay) {
  SimpleEnemy& tank = MakeEnemy("Tank", {0, 1, 0}, 5, true);
  StartGame();
  CutAt({0, 1, 0});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
  EXPECT_FALSE(Living(&tank));
  // The cut goes past the damage count and does not run it down: all five lives are still there on
  // a dead enemy.
  EXPECT_EQ(tank.lives, 5);
}

TEST_F(EnemyTest, BlowsFromSliceableObjectsFollowTheDamageRule) {
  struct Case {
    const char* name;
    int lives;
    bool armored;
    const char* tag;
    int blows;
    int deadAfter;  // the blow that starts the death sequence, 0 for none
    int hurt;       // "TakeDamage" triggers fired
  };
  // Zero lives means death at the first blow with no hurt trigger. A positive count fires one
  // trigger a blow, so three lives give three triggers and death at the third. A negative count
  // never dies of blows, and armour falls to the first one despite its four lives.
  const Case cases[] = {
      {"no lives", 0, false, "Sliceable", 1, 1, 0},
      {"one life", 1, false, "Sliceable", 1, 1, 1},
      {"three lives", 3, false, "Sliceable", 3, 3, 3},
      {"negative lives", -1, false, "Sliceable", 3, 0, 0},
      {"armored", 4, true, "Sliceable", 1, 1, 0},
      {"not sliceable", 0, false, "Untagged", 2, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleEnemy& enemy = MakeEnemy("Enemy" + std::to_string(n),
                                   {0, 1, 3.0f * static_cast<float>(n)}, c.lives, c.armored);
    ++n;
    StartGame();
    if (!Living(&enemy))
      result->enemies.emplace_back(&enemy);  // the game started with the first case
    // Turns null when the enemy is destroyed, which ends the loop before another blow could reach
    // it.
    engine::Ref<EnemyBehavior> alive = &enemy;
    auto* animator = enemy.GetObject().GetComponent<engine::anim::Animator>();
    engine::Collision blow = BlowFrom(c.tag);
    int hurt = 0, deadAfter = 0;
    for (int b = 1; b <= c.blows && alive && deadAfter == 0; ++b) {
      enemy.OnCollisionEnter(blow);
      // Read and reset before any frame runs: the animator still exists even if this blow was the
      // fatal one, and each blow is counted by itself.
      if (animator->GetTrigger("TakeDamage")) ++hurt;
      animator->ResetTrigger("TakeDamage");
      // Longer than the quarter second between a fatal blow and the enemy's leaving the list.
      RunGameSeconds(0.3);
      if (!alive || !Living(&enemy)) deadAfter = b;
    }
    EXPECT_EQ(deadAfter, c.deadAfter);
    EXPECT_EQ(hurt, c.hurt);
    // Survivors are cleared away so that each case begins without the enemy of the one before.
    if (alive) world.Destroy(&enemy.GetObject());
    Frame();
  }
}

TEST_F(EnemyTest, AnArmoredEnemyOnlyLosesLivesThroughTakeDamage) {
  SimpleEnemy& enemy = MakeEnemy("Knight", {0, 1, 0}, 1, true);
  StartGame();
  // The count runs 1, 0, -1, -2: called directly, the damage passes zero without starting a death.
  for (int i = 0; i < 3; ++i) enemy.TakeDamage();
  RunGameSeconds(0.5);
  EXPECT_EQ(enemy.lives, -2);
  EXPECT_TRUE(Living(&enemy));
}

TEST_F(EnemyTest, WithoutARagdollAStruckEnemyVanishesAQuarterSecondLaterAndTheLevelIsWon) {
  SimpleEnemy& enemy = MakeEnemy("Grunt", {0, 1, 0});
  StartGame();
  engine::Ref<engine::Object> object = &enemy.GetObject();
  // At half speed, 0.2 game seconds last 0.4 real ones. A wait kept in real time would be over by
  // the first check below, which still expects the enemy alive.
  clock.SetTimeScale(0.5f);  // the waits are game time
  enemy.OnCollisionEnter(BlowFrom());
  EXPECT_TRUE(enemy.deathParticles->IsPlaying());
  RunGameSeconds(0.2);
  EXPECT_TRUE(Living(&enemy));
  EXPECT_EQ(object->tag, "Enemy");
  EXPECT_EQ(result->ResultText(), std::string("playing"));
  // Brings the total to 0.3 s, past the 0.25 s wait.
  RunGameSeconds(0.1);
  EXPECT_FALSE(object);
  EXPECT_TRUE(result->enemies.empty());
  Frame();
  RunLastKill();
  EXPECT_EQ(result->ResultText(), std::string("won"));
  // That line comes with the ragdoll's later removal, not with this quick one.
  EXPECT_EQ(CountLogged("Killed: "), 0u);
}

TEST_F(EnemyTest, WithARagdollTheBodyStaysTwoSecondsUntaggedAndThenGoesWithALogLine) {
  SimpleEnemy& enemy = MakeEnemy("Grunt", {0, 1, 0}, 0, false, true);
  // Keeps the list from emptying, so no win or slow motion comes into the timing.
  MakeEnemy("Other", {0, 1, 5});
  StartGame();
  engine::Ref<engine::Object> object = &enemy.GetObject();
  enemy.OnCollisionEnter(BlowFrom());
  EXPECT_FALSE(enemy.GetObject().GetComponent<engine::anim::Animator>()->Enabled())
      << "limp at once";
  RunGameSeconds(0.3);
  ASSERT_TRUE(object);
  EXPECT_FALSE(Living(&enemy));
  EXPECT_EQ(object->tag, "Untagged");
  EXPECT_FALSE(enemy.controlable);
  EXPECT_FALSE(MarkerShown(enemy));
  RunGameSeconds(1.85);  // 2.15 s after the blow
  EXPECT_TRUE(object);
  EXPECT_EQ(CountLogged("Killed: "), 0u);
  // The body is due to go 0.25 + 2 = 2.25 s after the blow. The check above stood at 2.15 s, this
  // one stands at 2.30 s.
  RunGameSeconds(0.15);
  EXPECT_FALSE(object);
  EXPECT_TRUE(Logged("Killed: Grunt"));
}

TEST_F(EnemyTest, TheRemainsOfACutSimpleEnemyStillDieFromABlow) {
  SimpleEnemy& enemy = MakeEnemy("Grunt", {0, 1, 0});
  StartGame();
  engine::Ref<engine::Object> object = &enemy.GetObject();
  CutAt({0, 1, 0});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
  Frame();
  // The cut replaced only the skinned part; the root with its behaviour is still there to be
  // struck.
  ASSERT_TRUE(object);
  enemy.OnCollisionEnter(BlowFrom());
  RunGameSeconds(0.3);
  EXPECT_FALSE(object);
}

TEST_F(EnemyTest, AFallingPropStrikesThroughARealContact) {
  SimpleEnemy& enemy = MakeEnemy("Grunt", {0, 1, 0});
  StartGame();
  // No collision is made by hand here: the rock falls from y = 3 onto the enemy's collider at y =
  // 1, and the physics has to call the hook itself.
  engine::Object& rock = MakeProp("Rock", {0, 3, 0}, "Sliceable", 0);
  rock.AddComponent<engine::Rigidbody>();
  engine::Ref<engine::Object> object = &enemy.GetObject();
  // Leaves room for the fall and for the quarter second after the hit.
  RunGameSeconds(2.0);
  EXPECT_FALSE(object);
}

TEST_F(EnemyTest, ADeadEnemysMarkerHidesWithItsDistanceLabel) {
  // The label is on the marker's child: hiding only the image left "0m" frozen on screen.
  SimpleEnemy& cut = MakeEnemy("Cut", {0, 1, 0});
  SimpleEnemy& struck = MakeEnemy("Struck", {0, 1, 6}, 0, false, /*ragdoll=*/true);  // stays 2 s
  // Stays alive so that the level does not end while the two markers are examined.
  MakeEnemy("Bystander", {0, 1, 12});
  StartGame();
  ASSERT_TRUE(MarkerShown(cut) && MarkerShown(struck));
  CutAt({0, 1, 0});
  ASSERT_TRUE(slicer->Slice(engine::LayerMask::Of(kEnemyLayer)));
  struck.OnCollisionEnter(BlowFrom());
  RunGameSeconds(0.3);
  for (SimpleEnemy* dead : {&cut, &struck}) {
    SCOPED_TRACE(dead->GetObject().name);
    WayPoint* wayPoint = dead->GetObject().GetComponent<WayPoint>();
    // Without this, a label that was never made would pass as a hidden one.
    ASSERT_TRUE(wayPoint->meter);
    EXPECT_FALSE(wayPoint->meter->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(MarkerShown(*dead));
  }
}

// The hazard: a static box at the origin; things fall onto it.
class TriggerDeathTest : public EnemyTest {
 protected:
  TriggerDeathTest() {
    engine::Object& hazard = world.CreateObject("Spikes");
    // Centred on the origin, so its top is at y = 0.25 and it reaches from -2 to 2 in x; the drops
    // at -1.2, 0 and 1.2 all come down on it.
    hazard.AddComponent<engine::BoxCollider>()->SetSize({4, 0.5f, 4});
    hazard.AddComponent<TriggerDeath>();
  }
  /// Drops a box onto the hazard, `x` across it (each in its own place, so none lands on another).
  void Drop(const std::string& name, const char* tag, float x) {
    engine::Object& falling = world.CreateObject(name);
    falling.tag = tag;
    falling.GetTransform().SetPosition({x, 1.5f, 0});
    falling.AddComponent<engine::BoxCollider>();
    falling.AddComponent<engine::Rigidbody>();
  }
};

TEST_F(TriggerDeathTest, OnlyTheHerosColliderLosesTheLevelAndOnlyOnce) {
  // Far from the hazard and never harmed: with no enemy at all the level would be won as soon as
  // it started.
  MakeEnemy("Grunt", {0, 1, 20});
  StartGame();
  Drop("Crate", "Sliceable", -1.2f);
  RunGameSeconds(1.5);
  EXPECT_EQ(result->ResultText(), std::string("playing"));
  EXPECT_FALSE(lostPanel->ActiveSelf());

  Drop("Hero", "Player", 0.0f);
  RunGameSeconds(1.5);
  EXPECT_EQ(result->ResultText(), std::string("lost"));
  EXPECT_TRUE(lostPanel->ActiveSelf());

  // Hidden by hand, so that a second loss would be seen switching it on again.
  lostPanel->SetActive(false);
  Drop("Hero again", "Player", 1.2f);
  RunGameSeconds(1.5);
  EXPECT_FALSE(lostPanel->ActiveSelf()) << "the loss acts once";
  EXPECT_TRUE(result->endOfGame);
}

TEST_F(TriggerDeathTest, TouchingItAfterAWinChangesNothing) {
  StartGame();  // no enemies: won at once
  Frame();
  // With nobody to kill there is no last-kill slow motion, so the win is there without running
  // RunLastKill.
  ASSERT_EQ(result->ResultText(), std::string("won"));
  Drop("Hero", "Player", 0.0f);
  RunGameSeconds(1.5);
  EXPECT_EQ(result->ResultText(), std::string("won"));
  EXPECT_FALSE(lostPanel->ActiveSelf());
}

TEST_F(TriggerDeathTest, AnEnemyKnockedIntoThePitOrBelowTheLevelDiesAndTheLevelGoesOn) {
  // Before, only the hero died there: an enemy in the pit stayed on the living list and the
  // level could no longer be won.
  SimpleEnemy& knocked = MakeEnemy("Knocked", {0, 1.5f, 0});
  SimpleEnemy& fallen = MakeEnemy("Fallen", {30, 1, 0});
  StartGame();
  // Added only after the start, so the enemy hangs above the spikes until it is on the living
  // list, and then falls.
  auto* body = knocked.GetObject().AddComponent<engine::Rigidbody>();
  body->freezeRotation = true;
  // Put one unit below its own limit, far to the side of the hazard, so this death can come only
  // from the height.
  fallen.GetTransform().SetPosition({30, fallen.fallLimit - 1.0f, 0});
  RunGameSeconds(1.5);
  EXPECT_FALSE(Living(&knocked));
  EXPECT_FALSE(Living(&fallen));
  EXPECT_EQ(result->ResultText(), std::string("won")) << "the level went on to its win";
}

}  // namespace
}  // namespace game
