#pragma once
// A headless level for game tests: the world, both clocks, routines, tweens, input, scenes and
// a real physics world driven by the app's frame loop at a fixed frame time, with the debug
// log recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/core/installed.h"
#include "platform/core/material.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_types.h"
#include "tests/support/frame_harness.h"
#include "tests/support/log_capture.h"

namespace game::testing {

constexpr float kFrame = 1.0f / 60.0f;

class LevelFixture : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  LevelFixture() {
    loop.Systems().physicsStep = [this](float dt) { physics.Step(dt); };
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    RegisterSlicingTypes();
    RegisterEnemyTypes();
    RegisterRulesTypes();
    // What a cut pays and scores comes from the game's own rules.
    engine::content::SetRoot(KESTRUNE_SOURCE_DIR "/content");
    scenes.SetBuildList({"scenes/start.json", "scenes/level_1.json", "scenes/level_2.json"});
    engine::physics::ResetLayerCollisions();
  }
  ~LevelFixture() override { world.Clear(); }  // while physics still lives

  void Frame() { RunFrame(kFrame); }
  static engine::MaterialPtr NamedMaterial(const char* id) {
    auto material = std::make_shared<engine::Material>();
    material->id = id;
    return material;
  }
  /// Frames until `seconds` of real time have passed since the fixture began.
  void RunUntilRealTime(double seconds) {
    while (clock.RealTime() + 1e-6 < seconds) Frame();
  }

  /// Debug lines equal to `line`.
  bool Logged(const std::string& line) const {
    return CountDebug([&](const std::string& l) { return l == line; }) > 0;
  }
  /// Debug lines that start with `prefix`.
  size_t CountLogged(const std::string& prefix) const {
    return CountDebug([&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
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

  engine::physics::PhysicsWorld physics;
  engine::Installed<engine::physics::PhysicsWorld> installedPhysics{context, physics};
  engine::ui::EventSystem events;
  engine::Installed<engine::ui::EventSystem> installedEvents{context, events};
  engine::audio::AudioSystem audio;
  engine::Installed<engine::audio::AudioSystem> installedAudio{context, audio};
  kestrune::testing::LogCapture log_;
  engine::MaterialPtr propMaterial = NamedMaterial("materials/prop.json");

 private:
  template <class Match>
  size_t CountDebug(Match match) const {
    size_t n = 0;
    for (size_t i = 0; i < log_.lines.size(); ++i)
      n += log_.levels[i] == engine::LogLevel::Debug && match(log_.lines[i]);
    return n;
  }
};

}  // namespace game::testing
