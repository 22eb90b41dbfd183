#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/mesh.h"
#include "platform/core/world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Two bones in a column: Lower at the origin, Upper one unit above it. Vertices weighted to
// one bone, the other, and half to each.
struct TwoBones {
  Object* character;
  Object* lower;
  Object* upper;
  SkinnedMeshRenderer* renderer;
};

TwoBones MakeTwoBones(World& world) {
  Object& character = world.CreateObject("Character");
  character.GetTransform().SetPosition({5, 0, 2});  // away from the origin: results are local
  Object& body = world.CreateObject("Body", &character.GetTransform());
  Object& lower = world.CreateObject("Lower", &character.GetTransform());
  Object& upper = world.CreateObject("Upper", &lower.GetTransform());
  upper.GetTransform().SetLocalPosition({0, 1, 0});

  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0, 0.5f, 0}, {0, 1.5f, 0}, {0, 1.0f, 0}, {0, 1.5f, 0}};
  mesh->normals = {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  mesh->joints = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}};
  mesh->weights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}};
  mesh->subMeshes.resize(2);
  mesh->subMeshes[0].indices = {0, 1, 2};
  mesh->subMeshes[1].indices = {1, 3, 2};

  auto* r = body.AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = mesh;
  r->bones = {Ref<Object>(&lower), Ref<Object>(&upper)};
  // Bind pose: inverse of each bone's place in the mesh's space.
  r->inverseBindMatrices = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(0, -1, 0))};
  r->rootBone = &lower;
  return {&character, &lower, &upper, r};
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-5f) << a.x << " " << a.y << " " << a.z;
}

TEST(SkinnedMeshRenderer, BindPoseBakesToTheMeshItself) {
  kestrune::testing::TestWorld world;
  TwoBones f = MakeTwoBones(world);
  Mesh baked;
  f.renderer->BakeMesh(baked);
  ASSERT_EQ(baked.positions.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    ExpectNear(baked.positions[i], f.renderer->sharedMesh->positions[i]);
  EXPECT_FALSE(baked.IsSkinned());
  EXPECT_EQ(baked.subMeshes.size(), 2u);
  EXPECT_EQ(baked.uvs.size(), 4u);
}

TEST(SkinnedMeshRenderer, BakesTheBentPoseInTheRenderersSpace) {
  kestrune::testing::TestWorld world;
  TwoBones f = MakeTwoBones(world);
  // Bend the upper bone 90 degrees about z (towards -x), and turn the whole character:
  // the bake stays in the renderer's local space, so the turn does not show.
  f.upper->GetTransform().SetLocalEulerAngles({0, 0, 90});
  f.character->GetTransform().SetEulerAngles({0, 30, 0});
  Mesh baked;
  f.renderer->BakeMesh(baked);
  ExpectNear(baked.positions[0], {0, 0.5f, 0});        // lower bone only: unchanged
  ExpectNear(baked.positions[1], {-0.5f, 1.0f, 0});    // upper bone only: swung round
  ExpectNear(baked.positions[2], {0, 1.0f, 0});        // on the joint: both agree
  ExpectNear(baked.positions[3], {-0.25f, 1.25f, 0});  // half and half: the blend
  ExpectNear(baked.normals[1], {-1, 0, 0});
  ExpectNear(baked.normals[0], {1, 0, 0});
  EXPECT_NEAR(glm::length(baked.normals[3]), 1.0f, 1e-5f);
  ExpectNear(baked.bounds.min, {-0.5f, 0.5f, 0});
  ExpectNear(baked.bounds.max, {0, 1.25f, 0});
}

TEST(SkinnedMeshRenderer, JointMatricesAreIdentityAtBindAndFollowScaledBones) {
  kestrune::testing::TestWorld world;
  TwoBones f = MakeTwoBones(world);
  std::vector<glm::mat4> joints;
  f.renderer->ComputeJointMatrices(joints);
  ASSERT_EQ(joints.size(), 2u);
  for (const glm::mat4& m : joints)
    for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(m[c]), glm::vec3(glm::mat4(1.0f)[c]));

  f.lower->GetTransform().SetLocalScale({2, 1, 1});
  Mesh baked;
  f.renderer->BakeMesh(baked);
  EXPECT_NEAR(glm::length(baked.normals[0]), 1.0f, 1e-5f);
  ExpectNear(baked.normals[0], {1, 0, 0});
}

TEST(SkinnedMeshRenderer, ADestroyedBoneLeavesItsVerticesAtBind) {
  kestrune::testing::TestWorld world;
  TwoBones f = MakeTwoBones(world);
  f.upper->GetTransform().SetLocalEulerAngles({0, 0, 90});
  world.Destroy(f.upper);
  world.EndOfFrame();
  Mesh baked;
  f.renderer->BakeMesh(baked);
  ExpectNear(baked.positions[1], {0, 1.5f, 0});
}

}  // namespace
}  // namespace engine
