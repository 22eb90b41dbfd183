#pragma once
// Internal: the scenery that never moves, merged at load into one world-space mesh per
// material, so a level's static props cost one draw each in the view and in the shadow map.
//
// A renderer joins when its object and every parent pass the caller's test (the app's: no
// body, animator or skinned mesh, untagged, so whatever the game can cut or move stays its
// own renderer), its materials are all opaque and it has no property block. Each frame Check
// holds every member to what it was merged as (same place, mesh, materials, flags, still
// drawn); one that changed leaves for good and its batch is merged again without it, so a
// wrong guess costs one merge, never a wrong picture.

#include <functional>
#include <glm/glm.hpp>
#include <unordered_set>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/material.h"
#include "platform/core/mesh.h"

namespace engine {

class World;
class Object;
class MeshRenderer;

namespace render::detail {

struct StaticBatch {
  MeshPtr mesh;                        // world space, one sub-mesh
  std::vector<MaterialPtr> materials;  // one: the batch's (as a renderer's list, for drawing)
  bool castShadows = true;
  bool receiveShadows = true;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  int members = 0;
};

class StaticBatches {
 public:
  /// Replaces the batches with the static renderers of `world`; `mayMove` says of an object
  /// whether it (or what it carries) may move or be cut.
  void Build(const World& world, const std::function<bool(const Object&)>& mayMove);
  void Clear();
  /// Drops members that changed since they were merged and merges their batches again.
  /// Returns the number of members dropped.
  int Check();
  bool Holds(const MeshRenderer* renderer) const { return held_.count(renderer) != 0; }
  const World* BuiltFor() const { return world_; }
  const std::vector<StaticBatch>& Batches() const { return batches_; }

 private:
  struct Member {
    Ref<MeshRenderer> renderer;
    const MeshRenderer* raw = nullptr;
    MeshPtr mesh;
    uint64_t version = 0;
    glm::mat4 model{1.0f};
    std::vector<MaterialPtr> materials;
    bool castShadows = true, receiveShadows = true;
  };
  bool StillSame(const Member& member) const;
  void Merge();

  const World* world_ = nullptr;
  std::vector<Member> members_;
  std::unordered_set<const MeshRenderer*> held_;
  std::vector<StaticBatch> batches_;
};

}  // namespace render::detail
}  // namespace engine
