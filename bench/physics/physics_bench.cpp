// Physics costs: one fixed step with many convex debris bodies on a level floor (while they
// fall, and over a whole minute of game time as the pile settles and falls asleep), the hulls
// of the halves one dash makes, and one oriented overlap box among 500 bodies (the slicer asks
// this every frame of a dash); ragdolls falling and settled, with and without their joints.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/installed.h"
#include "platform/core/mesh.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// A cut half of a rough ball: 200 points, as the slicer leaves them.
MeshPtr DebrisMesh(int seed) {
  auto mesh = std::make_shared<Mesh>();
  for (int i = 0; i < 200; ++i) {
    float y = 1.0f - (i + 0.5f) / 200.0f;  // upper half only: the cut face is at y = 0
    float r = std::sqrt(1.0f - y * y);
    float a = 2.39996f * i + seed;
    float bump = 1.0f + 0.1f * std::sin(3.0f * a + seed);
    mesh->positions.push_back(glm::vec3(0.3f * r * std::cos(a), 0.3f * y, 0.3f * r * std::sin(a)) *
                              bump);
  }
  return mesh;
}

struct DebrisScene {
  physics::PhysicsWorld phys;
  kestrune::testing::TestWorld world;
  Installed<physics::PhysicsWorld> installedPhys{world.Context(), phys};
  std::vector<MeshPtr> meshes;
  std::vector<Rigidbody*> bodies;

  explicit DebrisScene(int count, float sleepThreshold = Rigidbody::kDefaultSleepThreshold) {
    Object& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    for (int i = 0; i < 8; ++i) meshes.push_back(DebrisMesh(i));
    // A loose pile over the floor, several layers high, as a busy fight leaves it.
    int side = static_cast<int>(std::ceil(std::sqrt(count / 4.0f)));
    for (int i = 0; i < count; ++i) {
      int layer = i / (side * side), cell = i % (side * side);
      Object& o = world.CreateObject("Half");
      o.layer = 9;
      o.GetTransform().SetPosition({(cell % side) * 0.7f - side * 0.35f, 0.5f + layer * 0.7f,
                                    (cell / side) * 0.7f - side * 0.35f});
      o.GetTransform().SetEulerAngles({17.0f * i, 31.0f * i, 0});
      auto* mc = o.AddComponent<MeshCollider>();
      mc->sharedMesh = meshes[i % meshes.size()];
      mc->convex = true;
      bodies.push_back(o.AddComponent<Rigidbody>());
      bodies.back()->interpolation = RigidbodyInterpolation::Interpolate;
      bodies.back()->sleepThreshold = sleepThreshold;
    }
    phys.SyncTransforms();
  }

  double Asleep() const {
    int n = 0;
    for (const Rigidbody* b : bodies) n += b->IsSleeping();
    return n;
  }
};

void BM_StepConvexDebris(benchmark::State& state) {
  DebrisScene scene(static_cast<int>(state.range(0)));
  // Falling and settling: the busy part of a body's life.
  for (auto _ : state) {
    scene.phys.Step(0.02f);
    scene.phys.Interpolate(0.5f);
  }
  state.counters["bodies"] = static_cast<double>(scene.phys.BodyCount());
  state.counters["asleep"] = scene.Asleep();
}
BENCHMARK(BM_StepConvexDebris)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);

// A minute of game time (3000 steps) of a pile of halves: how long until it sleeps and what a
// step costs once settled (the mean of the last 10 s). Cases: the default sleep threshold (every
// slow body stays awake), the threshold the game gives halves, and that plus halves that skip
// contacts with each other (layer 9 told not to collide with itself).
void BM_SettleDebrisForAMinute(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  DebrisScene scene(count, mode == 0 ? Rigidbody::kDefaultSleepThreshold : 0.8f);
  // The matrix of the scene's engine context; its physics world takes it at the first step.
  physics::ResetLayerCollisions();
  if (mode == 2) physics::SetLayerCollision(9, 9, false);
  constexpr int kSteps = 3000, kSettledSteps = 500;
  int step = 0;
  double settledMs = 0.0, halfAsleepAt = -1.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    scene.phys.Step(0.02f);
    scene.phys.Interpolate(0.5f);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (++step > kSteps - kSettledSteps) settledMs += ms;
    if (halfAsleepAt < 0.0 && step % 50 == 0) {
      state.PauseTiming();
      if (scene.Asleep() * 2 >= count) halfAsleepAt = step * 0.02;
      state.ResumeTiming();
    }
  }
  physics::ResetLayerCollisions();
  state.counters["settled_ms"] = settledMs / kSettledSteps;
  state.counters["asleep"] = scene.Asleep();
  state.counters["half_asleep_s"] = halfAsleepAt;
}
BENCHMARK(BM_SettleDebrisForAMinute)
    ->ArgsProduct({{500}, {0, 1, 2}})
    ->ArgNames({"halves", "mode"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);

void BM_OverlapBoxAmong500Bodies(benchmark::State& state) {
  DebrisScene scene(500);
  for (int i = 0; i < 100; ++i) scene.phys.Step(0.02f);
  std::vector<Collider*> found;
  glm::quat tilt = glm::angleAxis(0.6f, glm::vec3(1, 0, 0));
  size_t total = 0;
  for (auto _ : state) {
    total += scene.phys.OverlapBox({0, 0.5f, 0}, {0.05f, 1.5f, 2.0f}, tilt, LayerMask::All(),
                                   physics::QueryTriggers::Ignore, found);
  }
  benchmark::DoNotOptimize(total);
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_OverlapBoxAmong500Bodies)->Unit(benchmark::kMicrosecond);

// The dash's cut: the same box swept 0.5 units (one frame at 60 fps) or 3 (one at 10 fps),
// and swept while turning a quarter (the hull then holds seven poses of the box).
void BM_OverlapBoxSweepAmong500Bodies(benchmark::State& state) {
  DebrisScene scene(500);
  for (int i = 0; i < 100; ++i) scene.phys.Step(0.02f);
  std::vector<Collider*> found;
  const glm::quat tilt = glm::angleAxis(0.6f, glm::vec3(1, 0, 0));
  const glm::quat turned =
      state.range(1) ? glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * tilt : tilt;
  const float sweep = static_cast<float>(state.range(0)) / 10.0f;
  size_t total = 0;
  for (auto _ : state) {
    total += scene.phys.OverlapBoxSweep({0.05f, 1.5f, 2.0f}, {0, 0.5f, -0.5f * sweep}, tilt,
                                        {0, 0.5f, 0.5f * sweep}, turned, LayerMask::All(),
                                        physics::QueryTriggers::Ignore, found);
  }
  benchmark::DoNotOptimize(total);
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_OverlapBoxSweepAmong500Bodies)
    ->ArgsProduct({{5, 30}, {0, 1}})
    ->ArgNames({"sweep_tenths", "turn"})
    ->Unit(benchmark::kMicrosecond);

// A dash cuts tens of enemies at once: each half arrives with a mesh of its own, so its hull is
// built from scratch in the next sync.
void BM_AddCutHalves(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  physics::PhysicsWorld phys;
  kestrune::testing::TestWorld world;
  Installed<physics::PhysicsWorld> installedPhys{world.Context(), phys};
  Object& floor = world.CreateObject("Floor");
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>()->SetSize({60, 1, 60});
  std::vector<MeshPtr> meshes;
  for (int i = 0; i < count; ++i) meshes.push_back(DebrisMesh(i));
  std::vector<Object*> halves;
  for (auto _ : state) {
    state.PauseTiming();
    for (Object* o : halves) world.Destroy(o);
    world.EndOfFrame();
    halves.clear();
    for (int i = 0; i < count; ++i) {
      auto copy = std::make_shared<Mesh>(*meshes[i]);  // a fresh mesh, as a cut makes it
      Object& o = world.CreateObject("Half");
      o.GetTransform().SetPosition({(i % 10) * 0.7f, 0.5f + (i / 10) * 0.7f, 0});
      auto* mc = o.AddComponent<MeshCollider>();
      mc->sharedMesh = copy;
      mc->convex = true;
      o.AddComponent<Rigidbody>()->interpolation = RigidbodyInterpolation::Interpolate;
      halves.push_back(&o);
    }
    state.ResumeTiming();
    phys.SyncTransforms();
  }
}
BENCHMARK(BM_AddCutHalves)->Arg(30)->Unit(benchmark::kMicrosecond);

// What every query pays first: bringing 500 bodies' transforms and fields into Bullet.
void BM_SyncAmong500Bodies(benchmark::State& state) {
  DebrisScene scene(500);
  for (int i = 0; i < 100; ++i) scene.phys.Step(0.02f);
  for (auto _ : state) scene.phys.SyncTransforms();
}
BENCHMARK(BM_SyncAmong500Bodies)->Unit(benchmark::kMicrosecond);

// Ten ragdolls of eleven boxed bones each, laid out as the character generator rigs a figure:
// falling at once from a standing pose (the first 1.5 s after they go limp) and lying settled
// (a step after 10 s), with their joints and, to compare, the same bones without joints.
struct RagdollScene {
  physics::PhysicsWorld phys;
  kestrune::testing::TestWorld world;
  Installed<physics::PhysicsWorld> installedPhys{world.Context(), phys};
  std::vector<Rigidbody*> bones;

  struct Bone {
    const char* name;
    int parent;  // index in kBones, -1 for the hips
    glm::vec3 at, center, size;
    float share;
    int joint;  // 0 none, 1 hinge, 2 character
  };
  static constexpr Bone kBones[] = {
      {"Hips", -1, {0, 0.95f, 0}, {0, 0, 0}, {0.34f, 0.2f, 0.22f}, 0.14f, 0},
      {"Spine", 0, {0, 0.12f, 0}, {0, 0.27f, 0}, {0.36f, 0.5f, 0.24f}, 0.26f, 2},
      {"Head", 1, {0, 0.55f, 0}, {0, 0.14f, 0.01f}, {0.26f, 0.26f, 0.26f}, 0.08f, 2},
      {"RightUpperArm", 1, {0.25f, 0.48f, 0}, {0, -0.15f, 0}, {0.11f, 0.3f, 0.11f}, 0.04f, 2},
      {"RightLowerArm", 3, {0, -0.3f, 0}, {0, -0.185f, 0}, {0.1f, 0.38f, 0.1f}, 0.03f, 1},
      {"LeftUpperArm", 1, {-0.25f, 0.48f, 0}, {0, -0.15f, 0}, {0.11f, 0.3f, 0.11f}, 0.04f, 2},
      {"LeftLowerArm", 5, {0, -0.3f, 0}, {0, -0.185f, 0}, {0.1f, 0.38f, 0.1f}, 0.03f, 1},
      {"RightUpperLeg", 0, {0.11f, -0.06f, 0}, {0, -0.21f, 0}, {0.15f, 0.42f, 0.15f}, 0.12f, 2},
      {"RightLowerLeg", 7, {0, -0.42f, 0}, {0, -0.23f, 0.02f}, {0.13f, 0.48f, 0.17f}, 0.07f, 1},
      {"LeftUpperLeg", 0, {-0.11f, -0.06f, 0}, {0, -0.21f, 0}, {0.15f, 0.42f, 0.15f}, 0.12f, 2},
      {"LeftLowerLeg", 9, {0, -0.42f, 0}, {0, -0.23f, 0.02f}, {0.13f, 0.48f, 0.17f}, 0.07f, 1},
  };

  RagdollScene(int count, bool joints) {
    Object& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    for (int f = 0; f < count; ++f) {
      Object& root = world.CreateObject("Figure");
      root.GetTransform().SetPosition({0, 0, 2.0f * f - count});
      std::vector<Object*> made;
      for (const Bone& b : kBones) {
        Object& o = world.CreateObject(
            b.name, b.parent < 0 ? &root.GetTransform() : &made[b.parent]->GetTransform());
        o.layer = 15;
        o.GetTransform().SetLocalPosition(b.at);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetCenter(b.center);
        box->SetSize(b.size);
        auto* body = o.AddComponent<Rigidbody>();
        body->mass = 3.0f * b.share;
        body->drag = 0.05f;
        body->angularDrag = 0.8f;
        body->sleepThreshold = 0.5f;  // the rig's: limbs pressed on each other tremble
        bones.push_back(body);
        made.push_back(&o);
        if (!joints || b.parent < 0) continue;
        Joint* j = nullptr;
        if (b.joint == 1) {
          auto* hinge = o.AddComponent<HingeJoint>();
          hinge->limits = {-150, 5};
          j = hinge;
        } else {
          auto* character = o.AddComponent<CharacterJoint>();
          character->axis = {0, 1, 0};
          character->secondaryAxis = {1, 0, 0};
          j = character;
        }
        j->connectedBody = made[b.parent]->GetComponent<Rigidbody>();
      }
      // A push at the chest, as a killing blow gives, so that they fall over.
      made[1]->GetComponent<Rigidbody>()->AddForce({0, 0, 2.0f}, ForceMode::Impulse);
    }
    phys.SyncTransforms();
  }
};

void BM_RagdollsFalling(benchmark::State& state) {
  const bool joints = state.range(0) != 0;
  constexpr int kSteps = 75;
  double stepMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<RagdollScene>(10, joints);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene->phys.Step(0.02f);
    stepMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  // The time shown is for all 75 steps; this is one step's.
  state.counters["step_ms"] = stepMs / (static_cast<double>(state.iterations()) * kSteps);
}
BENCHMARK(BM_RagdollsFalling)->Arg(0)->Arg(1)->ArgName("joints")->Unit(benchmark::kMillisecond);

void BM_RagdollsSettled(benchmark::State& state) {
  RagdollScene scene(10, state.range(0) != 0);
  for (int i = 0; i < 500; ++i) scene.phys.Step(0.02f);
  for (auto _ : state) scene.phys.Step(0.02f);
  int asleep = 0;
  for (const Rigidbody* b : scene.bones) asleep += b->IsSleeping();
  state.counters["asleep"] = asleep;
}
BENCHMARK(BM_RagdollsSettled)->Arg(0)->Arg(1)->ArgName("joints")->Unit(benchmark::kMicrosecond);

// 200 halves shrinking away at the end of their life, awake (just cut, still moving) and
// asleep (settled first): every frame each half's scale drops a little, then a step. Halves
// skip each other, as the game's layer matrix has it. The median frame over the 60 frames of
// the shrink.
void BM_ShrinkHalves(benchmark::State& state) {
  const bool settled = state.range(0) != 0;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    {
      DebrisScene scene(200, 0.8f);
      physics::ResetLayerCollisions();
      physics::SetLayerCollision(9, 9, false);
      for (int i = 0; i < (settled ? 600 : 20); ++i) scene.phys.Step(0.02f);
      for (int frame = 1; frame <= 60; ++frame) {
        auto start = std::chrono::steady_clock::now();
        const float s = 1.0f - 0.95f * static_cast<float>(frame) / 60.0f;
        for (Rigidbody* b : scene.bodies) b->GetTransform().SetLocalScale(glm::vec3(s));
        scene.phys.Step(1.0f / 60.0f);
        scene.phys.Interpolate(0.5f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
      }
      physics::ResetLayerCollisions();
    }
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_ShrinkHalves)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("settled")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A settled pile of 200 halves being cut again and again: every fourth step one half leaves (cut),
// two new ones drop in beside it and the oldest goes, as a long fight leaves it. Halves skip each
// other, as the game's layer matrix has it. The median step over two seconds, and how many sleep.
void BM_CutPile(benchmark::State& state) {
  std::vector<double> ms;
  double asleep = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      DebrisScene scene(200, 0.8f);
      physics::ResetLayerCollisions();
      physics::SetLayerCollision(9, 9, false);
      for (int i = 0; i < 600; ++i) scene.phys.Step(0.02f);
      for (int step = 0; step < 120; ++step) {
        if (step % 4 != 0) {
          auto start = std::chrono::steady_clock::now();
          scene.phys.Step(1.0f / 60.0f);
          ms.push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
          continue;
        }
        Rigidbody* cut = scene.bodies[scene.bodies.size() / 2];
        scene.bodies.erase(scene.bodies.begin() + static_cast<long>(scene.bodies.size() / 2));
        const glm::vec3 at = cut->GetTransform().Position();
        auto start = std::chrono::steady_clock::now();
        scene.world.Destroy(&cut->GetObject());
        scene.world.EndOfFrame();
        for (int k = 0; k < 2; ++k) {
          Object& o = scene.world.CreateObject("Half");
          o.layer = 9;
          o.GetTransform().SetPosition(at + glm::vec3(0.3f * k, 0.5f, 0.0f));
          auto* mc = o.AddComponent<MeshCollider>();
          mc->sharedMesh = scene.meshes[(step + k) % scene.meshes.size()];
          mc->convex = true;
          scene.bodies.push_back(o.AddComponent<Rigidbody>());
          scene.bodies.back()->sleepThreshold = 0.8f;
        }
        // The pile stays at 200: the oldest half goes as well.
        Rigidbody* oldest = scene.bodies.front();
        scene.bodies.erase(scene.bodies.begin());
        scene.world.Destroy(&oldest->GetObject());
        scene.world.EndOfFrame();
        scene.phys.Step(1.0f / 60.0f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
      }
      asleep = scene.Asleep();
      physics::ResetLayerCollisions();
    }
    state.ResumeTiming();
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["asleep"] = asleep;
}
BENCHMARK(BM_CutPile)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
