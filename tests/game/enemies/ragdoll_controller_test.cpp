#include "game/enemies/ragdoll_controller.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "tests/game/slicing/level_fixture.h"

namespace game {
namespace {

// A character whose root carries the main body and capsule, two active bones with a body and a
// box each, and a bone that is inactive when the ragdoll is created.
class RagdollTest : public testing::LevelFixture {
 protected:
  RagdollTest() {
    root = &world.CreateObject("Grunt");
    root->SetActive(false);
    root->GetTransform().SetEulerAngles({0, 90, 0});  // faces +x
    mainBody = root->AddComponent<engine::Rigidbody>();
    capsule = root->AddComponent<engine::CapsuleCollider>();
    animator = root->AddComponent<engine::anim::Animator>();
    hips = Bone("Hips", root, {0, 1, 0});
    spine = Bone("Spine", &hips->GetObject(), {0, 1.2f, 0});
    cape = Bone("Cape", root, {0, 1, -1});
    cape->GetObject().SetActive(false);
    ragdoll = root->AddComponent<RagdollController>();
    ragdoll->playerRb = mainBody;
    ragdoll->capsuleCollider = capsule;
    ragdoll->force = 3.0f;
    root->SetActive(true);
    cape->GetObject().SetActive(true);  // too late to be collected
  }

  engine::Rigidbody* Bone(const char* name, engine::Object* parent, const glm::vec3& at) {
    engine::Object& bone = world.CreateObject(name, &parent->GetTransform());
    bone.GetTransform().SetLocalPosition(at);
    bone.AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    return bone.AddComponent<engine::Rigidbody>();
  }
  static engine::Collider* BoxOf(engine::Rigidbody* body) {
    return body->GetObject().GetComponent<engine::BoxCollider>();
  }

  engine::Object* root = nullptr;
  engine::Rigidbody* mainBody = nullptr;
  engine::CapsuleCollider* capsule = nullptr;
  engine::anim::Animator* animator = nullptr;
  engine::Rigidbody *hips = nullptr, *spine = nullptr, *cape = nullptr;
  RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollTest, WhileAnimatedOnlyTheMainBodyAndCapsuleTakePart) {
  EXPECT_EQ(ragdoll->_rigidbodies.size(), 3u);  // main body, hips, spine
  EXPECT_EQ(ragdoll->_colliders.size(), 3u);    // capsule, two boxes
  for (engine::Rigidbody* bone : {hips, spine}) {
    EXPECT_TRUE(bone->isKinematic);
    EXPECT_FALSE(BoxOf(bone)->Enabled());
  }
  EXPECT_FALSE(mainBody->isKinematic);
  EXPECT_TRUE(capsule->Enabled());
  EXPECT_TRUE(animator->Enabled());
  EXPECT_FALSE(cape->isKinematic) << "not collected, never switched";
  EXPECT_TRUE(BoxOf(cape)->Enabled());
}

TEST_F(RagdollTest, ActivationHandsTheBonesToPhysicsAndTakesTheMainBodyOut) {
  for (int call = 0; call < 2; ++call) {  // a second call leaves the state as it is
    SCOPED_TRACE(call);
    ragdoll->ActivateRagdoll(false);
    EXPECT_FALSE(animator->Enabled());
    for (engine::Rigidbody* bone : {hips, spine}) {
      EXPECT_FALSE(bone->isKinematic);
      EXPECT_TRUE(BoxOf(bone)->Enabled());
      EXPECT_NEAR(glm::length(bone->Velocity()), 0.0f, 1e-4f) << "no push without addForce";
    }
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_TRUE(mainBody->isKinematic);
    EXPECT_FALSE(mainBody->useGravity);
    Frame();
  }
  // The bones fall on their own; the root stays where it was.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(hips->GetTransform().Position().y, 0.9f);
  EXPECT_FLOAT_EQ(root->GetTransform().Position().y, 0.0f);
}

TEST_F(RagdollTest, TheBonesGoLimpWhereTheAnimatedFigureHasThem) {
  // Animated for a while, the figure walks off and bends: the bones start from that pose, not
  // from where the figure was made.
  Frame();
  root->GetTransform().SetPosition({3, 0, 2});
  hips->GetTransform().SetLocalPosition({0, 1.1f, 0.2f});
  hips->GetTransform().SetLocalEulerAngles({20, 0, 0});
  Frame();
  const glm::vec3 at = hips->GetTransform().Position();
  const glm::vec3 spineAt = spine->GetTransform().Position();
  ragdoll->ActivateRagdoll(false);
  EXPECT_LT(glm::distance(hips->WorldCenterOfMass(), at), 1e-4f);
  EXPECT_LT(glm::distance(spine->WorldCenterOfMass(), spineAt), 1e-4f);
  Frame();
  EXPECT_LT(glm::distance(hips->GetTransform().Position(), at), 0.05f) << "one frame's fall";
  EXPECT_LT(glm::distance(spine->GetTransform().Position(), spineAt), 0.05f);
}

TEST_F(RagdollTest, WithAPushEveryCollectedBoneIsPushedStraightBack) {
  ragdoll->ActivateRagdoll(true);
  for (engine::Rigidbody* bone : {hips, spine}) {
    glm::vec3 v = bone->Velocity();
    EXPECT_NEAR(v.x, -3.0f, 1e-3f) << "against the facing (+x), force / mass";
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  }
  EXPECT_NEAR(glm::length(cape->Velocity()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game
