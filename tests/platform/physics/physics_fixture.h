#pragma once
// A real Bullet world and an object world for physics tests, with helpers that build the
// usual shapes and a component that records the hooks it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/installed.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/time/clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine::phystest {

constexpr float kStep = Clock::kFixedStep;

/// Records every contact and trigger hook, in order.
class HookRecorder : public Component {
 public:
  struct Event {
    std::string kind;   // "collision" or "trigger"
    std::string other;  // the other collider's object
    std::string otherTag;
    bool otherHasBody = false;
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 normal{0.0f};
  };
  std::vector<Event> events;

  void OnCollisionEnter(const Collision& c) override {
    events.push_back({"collision", c.GetObject().name, c.GetObject().tag, c.rigidbody != nullptr,
                      c.relativeVelocity, c.normal});
  }
  void OnTriggerEnter(Collider& other) override {
    events.push_back({"trigger", other.GetObject().name, other.GetObject().tag,
                      other.AttachedRigidbody() != nullptr, glm::vec3(0.0f), glm::vec3(0.0f)});
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const Event& e : events) n += e.kind == kind;
    return n;
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override { physics::ResetLayerCollisions(); }
  void TearDown() override { physics::ResetLayerCollisions(); }

  Object& Make(const std::string& name, const glm::vec3& at, Transform* parent = nullptr) {
    Object& o = world.CreateObject(name, parent);
    o.GetTransform().SetPosition(at);
    return o;
  }
  /// A box collider; with `body` a dynamic (or kinematic) rigid body too.
  Object& Box(const std::string& name, const glm::vec3& at, const glm::vec3& size,
              bool body = false, bool kinematic = false) {
    Object& o = Make(name, at);
    o.AddComponent<BoxCollider>()->SetSize(size);
    if (body) o.AddComponent<Rigidbody>()->isKinematic = kinematic;
    return o;
  }
  Object& Sphere(const std::string& name, const glm::vec3& at, float radius, bool body = false) {
    Object& o = Make(name, at);
    o.AddComponent<SphereCollider>()->SetRadius(radius);
    if (body) o.AddComponent<Rigidbody>();
    return o;
  }
  Object& Ground(float top = 0.0f) { return Box("Ground", {0, top - 0.5f, 0}, {40, 1, 40}); }

  /// Fixed steps as the frame loop runs them: FixedUpdate, then one physics step and its hooks.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      world.RunStarts();
      world.RunFixedUpdate();
      phys.Step(kStep);
      world.EndOfFrame();
    }
  }
  void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

  kestrune::testing::LogCapture log_{LogLevel::Warn};
  std::vector<std::string>& warnings = log_.lines;  // warnings and errors
  physics::PhysicsWorld phys;                       // outlives the objects' world
  kestrune::testing::TestWorld world;
  Installed<physics::PhysicsWorld> installedPhys{world.Context(), phys};
};

inline std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->GetObject().name);
  return out;
}

}  // namespace engine::phystest
