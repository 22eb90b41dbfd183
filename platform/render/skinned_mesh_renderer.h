#pragma once
// Draws a mesh deformed by a skeleton. The bones are child objects of the character, so
// ragdoll colliders and bodies can sit on them. BakeMesh snapshots the current pose into a
// static mesh on the CPU (the slicer cuts baked poses).

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/material.h"
#include "platform/core/mesh_ptr.h"

namespace engine {

class Object;

class SkinnedMeshRenderer : public Component {
 public:
  /// Bind-pose mesh with joints and weights.
  MeshPtr sharedMesh;
  std::vector<MaterialPtr> materials;  // one per sub-mesh; the first is the shared material
  /// Joint objects, in the order of the mesh's joint indices.
  std::vector<Ref<Object>> bones;
  /// Inverse bind matrices, one per bone (mesh space to bone space at bind time).
  std::vector<glm::mat4> inverseBindMatrices;
  Ref<Object> rootBone;

  MaterialPtr SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  /// Joint matrices in this object's local space: inverse(this world) * bone world * inverse bind.
  void ComputeJointMatrices(std::vector<glm::mat4>& out) const;
  /// The current deformed pose, in this object's local space, into `out` (positions, normals,
  /// uvs, sub-meshes; no skin arrays). Linear blend skinning; reuses `out`'s storage, so a
  /// mesh baked every frame allocates nothing once warm.
  void BakeMesh(Mesh& out) const;

 private:
  mutable std::vector<glm::mat4> joints_;  // scratch for BakeMesh
  mutable std::vector<glm::mat3> normalJoints_;
};

}  // namespace engine
