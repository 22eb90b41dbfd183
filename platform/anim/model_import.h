#pragma once
// glTF 2.0 models (.gltf with embedded or side buffers, .glb): node tree, meshes with flat
// base-colour materials, skins and animations. An animation's events are read from its
// "extras": {"events": [{"time": seconds, "method": "PauseCut"}, ...]}.
//
// glTF is right-handed; our scenes are left-handed (+x is an object's right). Import mirrors
// x (positions, normals, rotations, matrices) and flips the triangle winding, so a model
// facing +z keeps its right hand on +x and its outward faces counter-clockwise.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/material.h"
#include "platform/core/mesh.h"

namespace engine {
class Object;
class World;
}  // namespace engine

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

struct ModelResult {
  ModelAssetPtr model;
  std::string error;
  explicit operator bool() const { return model != nullptr; }
};

/// Parses a model file; cached by path in the running engine context. A bad file gives null,
/// the reason and one log line.
ModelResult LoadModel(const std::string& path);

struct ImportResult {
  /// Prototype root named after the file (e.g. "hero" for hero.gltf); the scene's root
  /// nodes are its children. Put the Animator here: clip paths start below it.
  Object* root = nullptr;
  ModelAssetPtr model;
  std::string error;
  explicit operator bool() const { return root != nullptr; }
};

/// A prototype object tree of the model in `world`, for Instantiate: nodes as child objects
/// with their local pose, skinned meshes with SkinnedMeshRenderer (bones are the joint
/// objects), static meshes with MeshFilter and MeshRenderer. Cached per world and path.
ImportResult ImportModel(const std::string& path, World& world);

/// Forgets the running context's parsed models and prototypes (tests, content reloads).
void ClearModelCache();

}  // namespace engine::anim
