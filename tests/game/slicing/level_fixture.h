#pragma once
// A headless level for game tests: the world, both clocks, routines, tweens, input, scenes and
// a real physics world driven by the app's frame loop at a fixed frame time, with the debug
// log recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/app/frame_loop.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "platform/ui/ui_types.h"

namespace game::testing {

constexpr float kFrame = 1.0f / 60.0f;

class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture()
      : scenes(world), loop(world, clock, routines, tweens, input, scenes, PhysicsOnly()) {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    RegisterSlicingTypes();
    RegisterEnemyTypes();
    scenes.SetBuildList({"scenes/start.json", "scenes/level_1.json", "scenes/level_2.json"});
    engine::physics::ResetLayerCollisions();
    engine::SetLogLevel(engine::LogLevel::Debug);
    engine::SetLogToStderr(false);
    engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Debug) debugLines.push_back(line);
    });
  }
  ~LevelFixture() override {
    world.Clear();  // while physics and the services still live
    engine::SetLogSink({});
    engine::SetLogToStderr(true);
    engine::SetLogLevel(engine::LogLevel::Info);
  }

  void Frame() { loop.RunFrame(kFrame); }
  static engine::MaterialPtr NamedMaterial(const char* id) {
    auto material = std::make_shared<engine::Material>();
    material->id = id;
    return material;
  }
  /// Frames until `seconds` of real time have passed since the fixture began.
  void RunUntilRealTime(double seconds) {
    while (clock.RealTime() + 1e-6 < seconds) Frame();
  }

  bool Logged(const std::string& line) const {
    for (const std::string& l : debugLines)
      if (l == line) return true;
    return false;
  }
  size_t CountLogged(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& l : debugLines)
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  /// A unit cube with a mesh, a renderer (unless `withRenderer` is false) and a box collider.
  engine::Object& MakeProp(const std::string& name, const glm::vec3& position,
                           const std::string& tag, int layer, bool withRenderer = true) {
    engine::Object& prop = world.CreateObject(name);
    prop.tag = tag;
    prop.layer = layer;
    prop.GetTransform().SetPosition(position);
    prop.AddComponent<engine::MeshFilter>()->mesh = engine::MakeCube();
    if (withRenderer) prop.AddComponent<engine::MeshRenderer>()->materials = {propMaterial};
    prop.AddComponent<engine::BoxCollider>();
    return prop;
  }

  std::vector<engine::Object*> ObjectsTagged(const std::string& tag,
                                             bool includeInactive = false) const {
    std::vector<engine::Object*> out;
    for (engine::Object* o : world.AllObjects())
      if (o->tag == tag && !o->IsDestroying() && (includeInactive || o->ActiveInHierarchy()))
        out.push_back(o);
    return out;
  }

  engine::World world;
  engine::Clock clock;
  engine::RoutineScheduler routines;
  engine::TweenService tweens;
  engine::Input input;
  engine::SceneManager scenes;
  engine::physics::PhysicsWorld physics;
  engine::FrameLoop loop;
  std::vector<std::string> debugLines;
  engine::MaterialPtr propMaterial = NamedMaterial("materials/prop.json");

 private:
  engine::FrameSystems PhysicsOnly() {
    engine::FrameSystems systems;
    systems.physicsStep = [this](float dt) { physics.Step(dt); };
    return systems;
  }
};

}  // namespace game::testing
