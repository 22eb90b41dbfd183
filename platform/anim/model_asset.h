#pragma once
// A parsed model (model_import.h reads glTF files into it): its node tree, meshes, materials,
// skins and clips, in our left-handed axes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/material.h"
#include "platform/core/mesh_ptr.h"

namespace engine::anim {

/// A parsed model, independent of any world; shared by every import of the same path.
struct ModelAsset {
  struct Node {
    std::string name;  // unique among its siblings, so paths find it
    int parent = -1;
    std::vector<int> children;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
  };
  struct Skin {
    std::vector<int> joints;  // node indices, in the order of the mesh's joint indices
    std::vector<glm::mat4> inverseBindMatrices;
    int skeleton = -1;  // node index of the skeleton root, -1 when not given
  };
  std::string path;
  std::vector<Node> nodes;
  std::vector<int> roots;  // the scene's root nodes
  std::vector<MeshPtr> meshes;
  std::vector<std::vector<MaterialPtr>> meshMaterials;  // per mesh, one per sub-mesh
  std::vector<Skin> skins;
  std::vector<AnimationClipPtr> clips;

  AnimationClipPtr FindClip(const std::string& name) const;
  /// Path of a node below the import root ("Hero/Hips/Spine").
  std::string NodePath(int node) const;
};

using ModelAssetPtr = std::shared_ptr<const ModelAsset>;

}  // namespace engine::anim
