// Animation costs per frame: a level's worth of animated characters, and the pose bake the
// slicer runs on every enemy it cuts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/anim/model_import.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/support/test_world.h"

namespace engine::anim {
namespace {

// The root comes from a compile-time macro, not from the working directory.
std::string Content(const std::string& rel) {
  return std::string(KESTRUNE_SOURCE_DIR) + "/content/" + rel;
}

// Answers the hero's cut events, as the player's controller does, so dispatch is measured.
class CutEvents : public Component {
 public:
  int calls = 0;
  void PauseCut() { ++calls; }
  void DelayedCut() { ++calls; }
  static void Register() {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, so a repeated registration has to be a no-op.
    if (TypeRegistry::Get().Find(typeid(CutEvents))) return;
    TypeBuilder<CutEvents>("CutEvents", "Bench receiver.")
        .Method("PauseCut", &CutEvents::PauseCut)
        .Method("DelayedCut", &CutEvents::DelayedCut)
        .Register();
  }
};

// 50 generated characters: enemies running, heroes idling and cutting, bosses walking, with
// crossfades started along the way so transitions and blends are part of the cost.
void BM_AdvanceAnimators50Characters(benchmark::State& state) {
  // Keeps Info messages from adding their cost to the timed loop; the level goes back to Info at
  // the end.
  SetLogLevel(LogLevel::Warn);
  RegisterAnimTypes();
  CutEvents::Register();
  kestrune::testing::TestWorld world;
  struct Kind {
    const char* model;
    const char* controller;
  };
  const Kind kinds[] = {{"models/enemy.gltf", "controllers/enemy.json"},
                        {"models/hero.gltf", "controllers/hero.json"},
                        {"models/boss.gltf", "controllers/boss.json"}};
  std::vector<Animator*> animators;
  for (int i = 0; i < 50; ++i) {
    // Kinds alternate by index, giving 17 enemies, 17 heroes and 16 bosses. The switch in the
    // timed loop relies on this same i % 3 order.
    const Kind& k = kinds[i % 3];
    ImportResult model = ImportModel(Content(k.model), world);
    ControllerResult controller = LoadAnimatorController(Content(k.controller));
    if (!model || !controller) {
      state.SkipWithError("generated content is missing: run kestrune_chargen");
      return;
    }
    Object& copy = world.Instantiate(*model.root);
    auto* animator = copy.AddComponent<Animator>();
    animator->controller = controller.controller;
    copy.AddComponent<CutEvents>();
    animators.push_back(animator);
  }
  world.EndOfFrame();
  int frame = 0;
  for (auto _ : state) {
    // Every 30 frames a third of them change what they do.
    if (frame % 30 == 0) {
      // The start offset equals the kind, so each change touches one kind only. Frame 0 sets
      // enemies running, frame 30 makes heroes cut, frame 60 sets bosses walking, and frame 90
      // stops the enemies. A kind's turn comes every third change, an odd step, so the parity test
      // below flips its bool each time.
      for (size_t i = (frame / 30) % 3; i < animators.size(); i += 3) {
        Animator& a = *animators[i];
        switch (i % 3) {
          case 0:
            a.SetBool("Run", (frame / 30) % 2 == 0);
            break;
          case 1:
            a.SetTrigger("Cut");
            break;
          case 2:
            a.SetBool("Walk", (frame / 30) % 2 == 0);
            break;
        }
      }
    }
    // A fixed step makes the animation sequence the same on fast and slow machines.
    AdvanceAnimators(world, 1.0f / 60);
    ++frame;
  }
  state.counters["characters"] = static_cast<double>(animators.size());
  SetLogLevel(LogLevel::Info);
}
BENCHMARK(BM_AdvanceAnimators50Characters)->Unit(benchmark::kMicrosecond);

// A 5,000-triangle skin: a 50 x 50 quad sheet standing on four bones, each vertex blended
// over the two nearest, with the bones bent as in a swing.
void BM_BakeMesh5000Triangles(benchmark::State& state) {
  kestrune::testing::TestWorld world;
  Object& character = world.CreateObject("Character");
  Object& body = world.CreateObject("Body", &character.GetTransform());
  constexpr int kBones = 4;
  constexpr int kQuads = 50;
  constexpr float kHeight = 2.0f;
  std::vector<Object*> bones;
  Transform* parent = &character.GetTransform();
  for (int b = 0; b < kBones; ++b) {
    Object& bone = world.CreateObject("Bone" + std::to_string(b), parent);
    // Offsets are local to the previous bone, so the chain stands at heights 0, 0.5, 1.0 and 1.5.
    bone.GetTransform().SetLocalPosition({0, b == 0 ? 0.0f : kHeight / kBones, 0});
    bones.push_back(&bone);
    parent = &bone.GetTransform();
  }
  auto mesh = std::make_shared<Mesh>();
  for (int y = 0; y <= kQuads; ++y) {
    for (int x = 0; x <= kQuads; ++x) {
      const float h = kHeight * y / kQuads;
      mesh->positions.push_back({x / static_cast<float>(kQuads) - 0.5f, h, 0.0f});
      mesh->normals.push_back({0, 0, 1});
      mesh->uvs.push_back({x / static_cast<float>(kQuads), y / static_cast<float>(kQuads)});
      // Height measured in bone lengths: the whole part picks the lower bone and the fraction is
      // the upper bone's weight. Row y = 20 has h = 0.8 and along = 1.6, so bones 1 and 2 get
      // weights 0.4 and 0.6.
      const float along = h / (kHeight / kBones);
      const int lo = std::min(static_cast<int>(along), kBones - 1);
      // Above the last bone both indices are 3, so the two weights still add up to 1 on that bone.
      // The top row has along = 4, where the clamps on lo and f keep the index and the weight in
      // range.
      const int hi = std::min(lo + 1, kBones - 1);
      const float f = std::min(along - lo, 1.0f);
      mesh->joints.push_back({static_cast<unsigned>(lo), static_cast<unsigned>(hi), 0, 0});
      mesh->weights.push_back({1.0f - f, f, 0, 0});
    }
  }
  SubMesh sub;
  for (int y = 0; y < kQuads; ++y) {
    for (int x = 0; x < kQuads; ++x) {
      // Rows hold 51 vertices, one more than the quads. The first quad has a = 0, b = 1, c = 51
      // and d = 52, giving triangles 0, 51, 1 and 1, 51, 52.
      const uint32_t a = y * (kQuads + 1) + x, b = a + 1, c = a + kQuads + 1, d = c + 1;
      sub.indices.insert(sub.indices.end(), {a, c, b, b, c, d});
    }
  }
  mesh->subMeshes.push_back(std::move(sub));
  mesh->RecalculateBounds();
  auto* renderer = body.AddComponent<SkinnedMeshRenderer>();
  renderer->sharedMesh = mesh;
  for (int b = 0; b < kBones; ++b) {
    renderer->bones.push_back(Ref<Object>(bones[b]));
    // Must be taken while the bones still stand straight, as this records the bind pose. After the
    // bend below, the bent pose would count as the rest pose and the skin would not deform.
    renderer->inverseBindMatrices.push_back(bones[b]->GetTransform().WorldToLocal());
  }
  // Bone 0 stays upright. The others turn 20, 40 and 60 degrees about x, each on top of its
  // parent's turn.
  for (int b = 1; b < kBones; ++b) bones[b]->GetTransform().SetLocalEulerAngles({20.0f * b, 0, 15});
  // Declared outside the loop so that its construction is not timed; each pass bakes into the same
  // mesh.
  Mesh baked;
  for (auto _ : state) {
    renderer->BakeMesh(baked);
    // Makes the result count as used, so the compiler cannot drop the work being measured.
    benchmark::DoNotOptimize(baked.positions.data());
  }
  // 50 x 50 quads of two triangles give 5,000, over 51 x 51 = 2,601 vertices.
  state.counters["triangles"] = static_cast<double>(mesh->subMeshes[0].indices.size() / 3);
  state.counters["vertices"] = static_cast<double>(mesh->positions.size());
}
BENCHMARK(BM_BakeMesh5000Triangles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::anim

BENCHMARK_MAIN();
