#pragma once
// glTF 2.0 models (.gltf with embedded or side buffers, .glb): node tree, meshes with flat
// base-colour materials, skins and animations. An animation's events are read from its
// "extras": {"events": [{"time": seconds, "method": "PauseCut"}, ...]}.
//
// glTF is right-handed; our scenes are left-handed (+x is an object's right). Import mirrors
// x (positions, normals, rotations, matrices) and flips the triangle winding, so a model
// facing +z keeps its right hand on +x and its outward faces counter-clockwise.

#include <string>

#include "platform/anim/model_asset.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::anim {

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
