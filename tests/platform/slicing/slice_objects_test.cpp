// Splitting scene objects: the halves' meshes come from spares whose last user is gone, so a
// live half must never lend its mesh to a later cut, and a reused mesh must look new to every
// cache that keys on the mesh (GPU copies and hulls compare its version).

#include "platform/slicing/slice_objects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/slicing/test_meshes.h"
#include "tests/support/test_world.h"

namespace engine::slicing {
namespace {

TEST(SliceObjects, LiveHalvesKeepTheirMeshesAndAReusedMeshComesBackAsANewOne) {
  kestrune::testing::TestWorld world;
  Object& source = world.CreateObject("Box");
  source.AddComponent<MeshFilter>()->mesh =
      std::make_shared<Mesh>(testing::Box(glm::vec3(-1.0f), glm::vec3(1.0f)));
  source.AddComponent<MeshRenderer>();
  const MaterialPtr cutFace = std::make_shared<Material>();

  // Versions seen per mesh address: a reused address must come back with a higher one.
  std::map<const Mesh*, uint64_t> seen;
  auto cut = [&](float x, std::vector<Object*>& halves) {
    std::optional<SplitResult> split = SplitObject(source, {x, 0, 0}, {1, 0, 0});
    if (!split) return false;
    for (const MeshPtr& m : {split->lower, split->upper}) {
      auto [it, fresh] = seen.try_emplace(m.get(), m->version);
      if (!fresh) {
        EXPECT_GT(m->version, it->second) << "a reused mesh kept its old version";
        it->second = m->version;
      }
    }
    // Each half holds what this cut made, whatever its mesh held before.
    EXPECT_NEAR(split->lower->bounds.max.x, x, 1e-4f);
    EXPECT_NEAR(split->upper->bounds.min.x, x, 1e-4f);
    halves.push_back(&CreateLowerHull(*split, source, cutFace));
    halves.push_back(&CreateUpperHull(*split, source, cutFace));
    return true;
  };
  auto meshOf = [](Object* o) { return o->GetComponent<MeshFilter>()->mesh.get(); };

  std::vector<Object*> alive;
  for (float x : {-0.5f, 0.0f, 0.5f}) ASSERT_TRUE(cut(x, alive));
  for (size_t i = 0; i < alive.size(); ++i)
    for (size_t j = i + 1; j < alive.size(); ++j)
      EXPECT_NE(meshOf(alive[i]), meshOf(alive[j])) << "two live halves share a mesh";

  for (Object* o : alive) world.Destroy(o);
  world.EndOfFrame();
  const size_t addressesBefore = seen.size();
  std::vector<Object*> later;
  for (float x : {0.25f, -0.25f}) ASSERT_TRUE(cut(x, later));
  EXPECT_EQ(seen.size(), addressesBefore) << "the spares of the destroyed halves were not used";
  EXPECT_NE(meshOf(later[0]), meshOf(later[2]));
}

}  // namespace
}  // namespace engine::slicing
