#include "game/ui/trigger_ui.h"

#include <gtest/gtest.h>

#include "game/ui/panel_animator.h"
#include "game_frame_fixture.h"
#include "platform/core/installed.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace game {
namespace {

using engine::Object;

// A real trigger volume and a body walking through it.
class TriggerUITest : public testing::GameFrameFixture {
 protected:
  TriggerUITest() {
    Object& panelObject = world.CreateObject("Hint");
    panel = panelObject.AddComponent<PanelAnimator>();
    panel->animationType = PanelAnimator::UIAnimationType::Sliding;
    panel->X = true;
    panel->distance = 50.0f;
    panel->duration = 0.0f;

    Object& volume = world.CreateObject("HintVolume");
    volume.AddComponent<engine::BoxCollider>()->SetTrigger(true);
    volume.AddComponent<TriggerUI>()->_panelAnimator = panel;
  }

  ~TriggerUITest() override { world.Clear(); }  // colliders leave before the physics world

  Object& Walker(const char* tag) {
    Object& o = world.CreateObject(tag);
    o.tag = tag;
    o.GetTransform().SetPosition({0, 0, -5});
    auto* body = o.AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    o.AddComponent<engine::SphereCollider>();
    return o;
  }

  /// Steps physics with the walker inside the volume, then outside again.
  void WalkThrough(Object& walker) {
    walker.GetTransform().SetPosition({0, 0, -5});
    physics.Step(0.02f);
    walker.GetTransform().SetPosition({0, 0, 0});
    physics.Step(0.02f);
    walker.GetTransform().SetPosition({0, 0, -5});
    physics.Step(0.02f);
  }

  engine::physics::PhysicsWorld physics;
  engine::Installed<engine::physics::PhysicsWorld> installedPhysics{context, physics};
  PanelAnimator* panel;
};

TEST_F(TriggerUITest, TheHeroPlaysThePanelOnEveryEntryOthersDoNot) {
  Object& crate = Walker("Sliceable");
  WalkThrough(crate);
  EXPECT_EQ(panel->GetTransform().Position(), glm::vec3(0.0f));
  world.Destroy(&crate);
  Frame();

  Object& hero = Walker("Player");
  WalkThrough(hero);
  // No one-shot guard: each entry slides again from where the panel stands (with no frame
  // between the walks, the zero-length slide back has not run yet).
  EXPECT_EQ(panel->GetTransform().Position(), glm::vec3(50, 0, 0));
  WalkThrough(hero);
  EXPECT_EQ(panel->GetTransform().Position(), glm::vec3(100, 0, 0));
}

}  // namespace
}  // namespace game
