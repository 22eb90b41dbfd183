/*
 * Checks model import from file to moving skin, on the game's own content, on models from outside
 * and on small glTF files written by the tests. The usual path is ImportModel for a prototype in
 * the world, Instantiate for a copy, an Animator with a controller on that copy, AdvanceAnimators
 * to pass time, and BakeMesh to see where the skin ended up. Tests that need only the data call
 * LoadModel and build no objects. Time moves only through the explicit steps, so the tests do not
 * depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/anim/internal/controller_parse.h"
#include "platform/anim/model_import.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/platform/anim/anim_test_util.h"
#include "tests/support/external_models.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace engine::anim {
namespace {

using testing::EventProbe;

// Builds the path from the source directory, so the tests do not depend on the folder they are run
// from.
std::string Content(const std::string& rel) {
  return std::string(KESTRUNE_SOURCE_DIR) + "/content/" + rel;
}

// True when no position or normal holds a NaN or an infinity. A mesh with no vertices passes too,
// so callers that care check the size or bounds as well.
bool Finite(const Mesh& m) {
  for (const glm::vec3& p : m.positions)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  for (const glm::vec3& n : m.normals)
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
  return true;
}

// GoogleTest makes a new fixture for each test, so every test gets its own world, and SetUp
// registers the component types before the body adds any of them.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimTypes();
    EventProbe::Register();
  }
  kestrune::testing::TestWorld world;
};

TEST_F(ImportTest, HeroHasARagdollSkeletonASwordSocketAndItsClips) {
  ImportResult hero = ImportModel(Content("models/hero.gltf"), world);
  ASSERT_TRUE(hero) << hero.error;
  EXPECT_EQ(hero.root->name, "hero");
  Transform& root = hero.root->GetTransform();
  for (const char* bone :
       {"Hero/Hips", "Hero/Hips/Spine", "Hero/Hips/Spine/Head",
        "Hero/Hips/Spine/RightUpperArm/RightLowerArm/RightHand/SwordPlace",
        "Hero/Hips/Spine/LeftUpperArm/LeftLowerArm", "Hero/Hips/RightUpperLeg/RightLowerLeg",
        "Hero/Hips/LeftUpperLeg/LeftLowerLeg"})
    EXPECT_NE(root.Find(bone), nullptr) << bone;
  // The right hand is on the character's right (+x) and the socket points the blade forward.
  Transform* hand = root.Find("Hero/Hips/Spine/RightUpperArm/RightLowerArm/RightHand");
  ASSERT_NE(hand, nullptr);
  EXPECT_GT(hand->Position().x, 0.1f);
  Transform* socket = root.Find("Hero/Hips/Spine/RightUpperArm/RightLowerArm/RightHand/SwordPlace");
  // The dot product of two unit vectors is the cosine of the angle between them, so 1 within 1e-4
  // lets the blade stray less than one degree from +z.
  EXPECT_NEAR(glm::dot(socket->Up(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);

  Transform* body = root.Find("Hero/Body");
  ASSERT_NE(body, nullptr);
  auto* smr = body->GetObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(smr, nullptr);
  EXPECT_EQ(smr->bones.size(), 13u);
  // Materials pair with sub-meshes by position, so the two lists must be equally long.
  EXPECT_EQ(smr->materials.size(), smr->sharedMesh->subMeshes.size());
  for (const char* clip : {"Idle", "Cut", "Falling"})
    EXPECT_NE(hero.model->FindClip(clip), nullptr) << clip;
  // The cut carries its two events in the model: the pause, then the strike.
  const AnimationClip& cut = *hero.model->FindClip("Cut");
  // The length matters to the events below: both times, 0.25 and 0.35, have to lie inside the 0.6
  // seconds.
  EXPECT_NEAR(cut.length, 0.6f, 1e-4f);
  ASSERT_EQ(cut.events.size(), 2u);
  EXPECT_EQ(cut.events[0].method, "PauseCut");
  EXPECT_EQ(cut.events[1].method, "DelayedCut");
  EXPECT_NEAR(cut.events[0].time, 0.25f, 1e-5f);
  EXPECT_NEAR(cut.events[1].time, 0.35f, 1e-5f);

  // Importing again gives the cached prototype.
  EXPECT_EQ(ImportModel(Content("models/hero.gltf"), world).root, hero.root);
}

TEST_F(ImportTest, HeroControllerPutsTheCutEventsOnTheCutClipAndFiresThemInOrder) {
  ControllerResult c = LoadAnimatorController(Content("controllers/hero.json"));
  ASSERT_TRUE(c) << c.error;
  const int cut = c.controller->FindState("Cut");
  ASSERT_GE(cut, 0);
  const auto& events = c.controller->states[cut].clip->events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].method, "PauseCut");
  EXPECT_EQ(events[1].method, "DelayedCut");
  EXPECT_LT(events[0].time, events[1].time);

  ImportResult hero = ImportModel(Content("models/hero.gltf"), world);
  ASSERT_TRUE(hero);
  // ImportModel hands out one cached prototype, so the Animator and the probe go on a copy; added
  // to the prototype, they would be there for whoever imports the hero next.
  Object& copy = world.Instantiate(*hero.root);
  auto* animator = copy.AddComponent<Animator>();
  animator->controller = c.controller;
  auto* probe = copy.AddComponent<EventProbe>();
  // One step before the trigger, to show that the animator settles in Idle by itself and that the
  // cut starts from there.
  AdvanceAnimators(world, 1.0f / 60);
  EXPECT_TRUE(animator->IsInState("Idle"));

  // The press: speed 2 and the trigger, as the hero's controller does.
  animator->SetSpeed(2.0f);
  animator->SetTrigger("Cut");
  Transform* arm = copy.GetTransform().Find("Hero/Hips/Spine/RightUpperArm");
  // Copied by value after that first step, so this is the arm early in the idle clip and not its
  // bind pose.
  const glm::quat rest = arm->LocalRotation();
  // One second in all. At speed 2 a 0.6 s cut takes 0.3 s, about 18 of the 60 frames, which leaves
  // ample time to return to Idle. The probe must hold each event once, so a repeat on a later
  // frame fails too.
  for (int f = 0; f < 60; ++f) AdvanceAnimators(world, 1.0f / 60);
  EXPECT_EQ(probe->received, (std::vector<std::string>{"PauseCut", "DelayedCut"}));
  EXPECT_TRUE(animator->IsInState("Idle"));  // back after the clip's end
  // Moves well into the idle clip, so that the arm is compared at another moment than the one
  // stored in `rest`.
  AdvanceAnimators(world, 0.5f);
  EXPECT_NE(arm->LocalRotation(), rest);  // the idle clip moves the arm too

  // The copy's skin points at the copy's bones, and its pose bakes cleanly.
  auto* smr =
      copy.GetTransform().Find("Hero/Body")->GetObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(smr, nullptr);
  ASSERT_EQ(smr->bones.size(), 13u);
  for (const Ref<Object>& b : smr->bones) {
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->GetTransform().IsChildOf(copy.GetTransform()));
  }
  EXPECT_EQ(smr->inverseBindMatrices.size(), 13u);
  Mesh baked;
  smr->BakeMesh(baked);
  EXPECT_TRUE(Finite(baked));
  // The tolerance admits a height from 1.65 to 2.15, since the idle pose need not stand exactly as
  // tall as the bind pose.
  EXPECT_NEAR(baked.bounds.max.y - baked.bounds.min.y, 1.9f, 0.25f);
}

// Checks each model against its controller without making objects: the clips exist in the model,
// and each state of the controller found a clip to play.
TEST_F(ImportTest, EveryCharacterHasTheClipsItsControllerPlays) {
  struct Case {
    const char* model;
    const char* controller;
    std::vector<std::string> clips;
    float minHeight;
  };
  const Case cases[] = {
      {"models/hero.gltf", "controllers/hero.json", {"Idle", "Cut", "Falling"}, 1.7f},
      {"models/enemy.gltf",
       "controllers/enemy.json",
       {"Idle", "Run", "Attack", "Shoot", "TakeDamage"},
       1.7f},
      {"models/boss.gltf", "controllers/boss.json", {"Idle", "Walk", "Attack"}, 2.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ModelResult m = LoadModel(Content(c.model));
    ASSERT_TRUE(m) << m.error;
    for (const std::string& clip : c.clips) EXPECT_NE(m.model->FindClip(clip), nullptr) << clip;
    ControllerResult ctl = LoadAnimatorController(Content(c.controller));
    ASSERT_TRUE(ctl) << ctl.error;
    // A state whose clip was not resolved has a null pointer here, and the message gives the
    // state's name.
    for (const AnimatorState& s : ctl.controller->states) EXPECT_NE(s.clip, nullptr) << s.name;
    // This is the top of the first mesh and not its extent, so it equals the height only for a
    // character standing at y = 0.
    EXPECT_GE(m.model->meshes[0]->bounds.max.y, c.minHeight);
    EXPECT_LT(std::filesystem::file_size(Content(c.model)), 300u * 1024u);
  }
}

// Finds the swords by file name, so a new sword_ model is covered without a change here, and has
// to differ in colour from all the others.
TEST_F(ImportTest, SwordsAreDistinctStaticMeshes) {
  int count = 0;
  std::vector<glm::vec4> colours;
  for (const auto& entry : std::filesystem::directory_iterator(Content("models"))) {
    if (entry.path().filename().string().rfind("sword_", 0) != 0) continue;
    ++count;
    ImportResult s = ImportModel(entry.path().string(), world);
    ASSERT_TRUE(s) << s.error;
    auto filters = s.root->GetComponentsInChildren<MeshFilter>(true);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_FALSE(filters[0]->mesh->IsSkinned());
    EXPECT_GT(filters[0]->mesh->bounds.max.y, 0.6f);  // the blade runs along +y
    colours.push_back(s.model->meshMaterials[0][0]->baseColor);
  }
  // Without a lower bound the test would pass on a folder with no swords, as neither loop would
  // check anything.
  EXPECT_GE(count, 5);
  // Starting j at i + 1 compares each pair once and no colour with itself; five swords give ten
  // comparisons.
  for (size_t i = 0; i < colours.size(); ++i)
    for (size_t j = i + 1; j < colours.size(); ++j) EXPECT_NE(colours[i], colours[j]);
}

// Designers' models from a modelling tool: skin, animation, and a bake with no NaNs.
class OutsideModelTest : public ImportTest, public ::testing::WithParamInterface<const char*> {};

// Plays the model's first clip for one second and follows the skin. The controller is built in
// memory, as these models bring none of their own.
TEST_P(OutsideModelTest, ImportsPlaysAndBakes) {
  const char* file = GetParam();
  KESTRUNE_EXTERNAL_MODEL_OR_SKIP(path, file);
  {
    ImportResult r = ImportModel(path, world);
    ASSERT_TRUE(r) << r.error;
    ASSERT_FALSE(r.model->clips.empty());
    ASSERT_FALSE(r.model->skins.empty());
    auto renderers = r.root->GetComponentsInChildren<SkinnedMeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_EQ(renderers[0]->bones.size(), r.model->skins[0].joints.size());

    // The braces make {"states": [{"name": "Play", "clip": ...}]}, a controller with a single
    // state.
    nlohmann::json j = {{"states", {{{"name", "Play"}, {"clip", r.model->clips[0]->name}}}}};
    ControllerResult c = ParseAnimatorController(j, r.model->clips, file);
    ASSERT_TRUE(c) << c.error;
    Object& copy = world.Instantiate(*r.root);
    auto* animator = copy.AddComponent<Animator>();
    animator->controller = c.controller;
    auto* smr = copy.GetComponentInChildren<SkinnedMeshRenderer>();
    Mesh bind, posed;
    // A step of zero seconds runs the animator without passing time, so `bind` holds the skin as
    // the clip starts and later movement is measured from there.
    AdvanceAnimators(world, 0.0f);
    smr->BakeMesh(bind);
    // The largest distance over all frames and vertices. Looking at the last frame alone could
    // miss a clip that is back at its start by then.
    float moved = 0.0f;
    for (int f = 0; f < 30; ++f) {
      AdvanceAnimators(world, 1.0f / 30);
      smr->BakeMesh(posed);
      // Must come before the distances: std::max keeps `moved` when the other value is NaN, so a
      // broken pose would otherwise go unnoticed.
      ASSERT_TRUE(Finite(posed));
      for (size_t v = 0; v < posed.positions.size(); ++v)
        moved = std::max(moved, glm::distance(posed.positions[v], bind.positions[v]));
    }
    EXPECT_EQ(posed.positions.size(), smr->sharedMesh->positions.size());
    EXPECT_GT(moved, 1e-3f);  // the clip drives the skin
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OutsideModelTest,
                         ::testing::Values("gltf/RiggedFigure.gltf", "gltf/RiggedSimple.gltf"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           // Test names may not contain a slash or a dot, so
                           // "gltf/RiggedFigure.gltf" becomes "RiggedFigure". Without a slash,
                           // find gives npos, which wraps to 0 when 1 is added and keeps the whole
                           // name.
                           std::string name = p.param;
                           name = name.substr(name.find('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

// Events come from an animation's extras; entries another tool wrote differently, or past
// the clip's end, are skipped, and the rest are kept in time order.
TEST_F(ImportTest, EventsAreReadFromAnimationExtras) {
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  const kestrune::testing::TempFolder dir("kestrune-anim-events");
  ASSERT_TRUE(dir.Ok());
  // The buffer's 40 bytes are two float times in the first 8 and two rotations of four floats in
  // the other 32.
  const std::string file = dir.File("events.gltf");
  // Two key times, 0 and 1 s: floats 0.0 and 1.0.
  std::ofstream(file) << R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Arm"}],
    "buffers": [{"byteLength": 40,
      "uri": "data:application/octet-stream;base64,AAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAAAAAACAPw=="}],
    "bufferViews": [{"buffer": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 32}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR"},
                  {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC4"}],
    "animations": [{"name": "Swing",
      "samplers": [{"input": 0, "output": 1}],
      "channels": [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}],
      "extras": {"events": [{"time": 0.75, "method": "DelayedCut"}, {"time": 0.5, "method": "PauseCut"},
                            {"time": 4.0, "method": "TooLate"}, {"time": 0.1}, "note"]}}]})";
  ModelResult m = LoadModel(file);
  ASSERT_TRUE(m) << m.error;
  const AnimationClipPtr clip = m.model->FindClip("Swing");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length, 1.0f);
  // Five entries go in and two remain: 4.0 lies past the 1 s clip, one has no method, and one is a
  // string instead of an object. The file lists 0.75 before 0.5, so the order checked next comes
  // from sorting.
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].method, "PauseCut");
  EXPECT_FLOAT_EQ(clip->events[0].time, 0.5f);
  EXPECT_EQ(clip->events[1].method, "DelayedCut");
}

TEST_F(ImportTest, BadFilesGiveAnErrorAndNoObjects) {
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  const kestrune::testing::TempFolder dir("kestrune-anim-bad");
  ASSERT_TRUE(dir.Ok());
  const std::string garbage = dir.File("garbage.gltf");
  std::ofstream(garbage) << "{ not json";
  // The mesh has one vertex, so 0 is the only index in range. Its three 32-bit indices are read
  // from the same 12 bytes as the position.
  const std::string badIndex = dir.File("bad_index.gltf");
  std::ofstream(badIndex) << R"({"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}],
    "buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAFAAAA"}],
    "bufferViews": [{"buffer": 0, "byteLength": 12}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"},
                  {"bufferView": 0, "componentType": 5125, "count": 3, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}]})";
  // Counted before the first import, so objects left behind by any of the three failures show up
  // in the comparison at the end.
  const size_t before = world.ObjectCount();
  // Three stages of failure: a file that does not exist, text that is not JSON, and valid JSON
  // whose mesh data is wrong.
  for (const std::string& path : {dir.File("missing.gltf"), garbage, badIndex}) {
    ImportResult r = ImportModel(path, world);
    EXPECT_FALSE(r) << path;
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_EQ(world.ObjectCount(), before);
}

}  // namespace
}  // namespace engine::anim
