/*
 * Connects content ids to the engine modules that can read them: built-in shapes, glTF models and
 * animator controllers. RegisterContentLoaders hands the callbacks to the content, UI and texture
 * code. A loader sets `handled` once it recognises an id; a null result with `handled` untouched
 * means the id is not its kind, while a null result with `handled` set comes with `error` filled.
 */
#include "platform/app/content_loaders.h"

#include <functional>
#include <map>

#include "platform/anim/animator_controller.h"
#include "platform/anim/model_import.h"
#include "platform/content/content.h"
#include "platform/core/material.h"
#include "platform/core/mesh.h"
#include "platform/core/type_registry.h"
#include "platform/render/overlay.h"
#include "platform/render/primitives.h"
#include "platform/ui/content_path.h"

namespace engine {
namespace {

// Compares the ending case-sensitively and needs at least one character before it: "a.glb" passes,
// ".glb" and "a.GLB" do not.
bool IsModel(const std::string& id) {
  auto ends = [&](const char* s) {
    std::string e(s);
    return id.size() > e.size() && id.compare(id.size() - e.size(), e.size(), e) == 0;
  };
  return ends(".gltf") || ends(".glb");
}

std::shared_ptr<void> LoadMesh(const std::string& id, ContentError& error, bool& handled) {
  static const std::map<std::string, std::function<MeshPtr()>> builtins = {
      {"builtin:cube", [] { return MakeCube(); }},
      {"builtin:sphere", [] { return MakeSphere(); }},
      {"builtin:capsule", [] { return MakeCapsule(); }},
      {"builtin:cylinder", [] { return MakeCylinder(); }},
      {"builtin:plane", [] { return MakePlane(); }},
      {"builtin:quad", [] { return MakeQuad(); }},
  };
  // Built-ins are looked up before the ending is tested, since their ids name no file. The table
  // holds functions, so a shape is made when it is asked for.
  if (auto it = builtins.find(id); it != builtins.end()) {
    handled = true;
    return it->second();
  }
  if (!IsModel(id)) return nullptr;
  // A model used as a mesh: its first mesh (a sword, a prop).
  handled = true;
  anim::ModelResult model = anim::LoadModel(content::PathOf(id));
  if (!model || model.model->meshes.empty()) {
    // A model that loaded but holds no mesh gets its own message; one that failed to load passes
    // on the loader's reason.
    error = {id, "", model ? "a model with a mesh" : model.error};
    return nullptr;
  }
  return model.model->meshes.front();
}

std::shared_ptr<void> LoadController(const std::string& id, ContentError& error, bool& handled) {
  // rfind with position 0 tests the prefix alone: "controllers/hero.json" matches,
  // "old/controllers/hero.json" does not.
  if (id.rfind("controllers/", 0) != 0) return nullptr;
  handled = true;
  anim::ControllerResult result =
      anim::LoadAnimatorController(content::PathOf(id), content::Root());
  if (!result) {
    error = {id, "", result.error};
    return nullptr;
  }
  return result.controller;
}

Object* ImportModelTemplate(const std::string& id, World& world, ContentError& error,
                            bool& handled) {
  if (!IsModel(id)) return nullptr;
  handled = true;
  // The objects are created in the caller's `world`, unlike the loaders above, which return shared
  // assets.
  anim::ImportResult imported = anim::ImportModel(content::PathOf(id), world);
  if (!imported) error = {id, "", "a readable glTF model (" + imported.error + ")"};
  return imported.root;
}

}  // namespace

void RegisterContentLoaders() {
  // Sprites and fonts are content ids too.
  ui::SetContentPathResolver([](const std::string& id) { return content::PathOf(id); });
  // Particle sprites name their PNG by content id as well.
  textures::SetPathResolver([](const std::string& id) { return content::PathOf(id); });
  RegisterTypeName(typeid(Mesh), "Mesh");
  RegisterTypeName(typeid(Material), "Material");
  RegisterTypeName(typeid(anim::AnimatorController), "AnimatorController");
  // The loaders return shared_ptr<void>, so the type given here must match what the function
  // really returns.
  content::RegisterAssetLoader(typeid(Mesh), LoadMesh);
  content::RegisterAssetLoader(typeid(anim::AnimatorController), LoadController);
  content::RegisterTemplateImporter(ImportModelTemplate);
}

}  // namespace engine
