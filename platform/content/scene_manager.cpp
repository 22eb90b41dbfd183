/*
 * Keeps the build's scene list and switches the world between its scenes. A request only stores an
 * index; ApplyPendingLoad later hands it to LoadSceneNow, which updates the active scene and then
 * tells the listener.
 */
#include "platform/content/scene_manager.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "platform/content/internal/json_file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {
SceneManager::SceneManager(World& world) : world_(world) { world_.Context().Provide(*this); }
SceneManager::~SceneManager() {
  // Another manager may have been provided to the context since; only this one's own registration
  // is removed.
  if (world_.Context().Find<SceneManager>() == this) world_.Context().Remove<SceneManager>();
}

bool SceneManager::LoadBuildList(ContentError& error) {
  auto j = content::ReadJson("build.json", error);
  if (!j) return false;
  if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array() ||
      (*j)["scenes"].empty()) {
    error = {"build.json", "scenes", "a non-empty list of scene files"};
    return false;
  }
  std::vector<std::string> scenes;
  for (size_t i = 0; i < (*j)["scenes"].size(); ++i) {
    const auto& s = (*j)["scenes"][i];
    if (!s.is_string()) {
      error = {"build.json", "scenes[" + std::to_string(i) + "]", "a scene file id"};
      return false;
    }
    scenes.push_back(s.get<std::string>());
  }
  scenes_ = std::move(scenes);
  return true;
}

// A second request before the load runs replaces the first.
void SceneManager::LoadScene(int buildIndex) { pending_ = buildIndex; }

bool SceneManager::LoadSceneNow(int buildIndex, ContentError& error) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    error = {"build.json", "scenes",
             "a scene at build index " + std::to_string(buildIndex) + " (the build has " +
                 std::to_string(SceneCount()) + ")"};
    return false;
  }
  std::string name;
  // The old scene is unloaded from the callback, so a refused file leaves it running.
  auto roots = content::LoadScene(scenes_[buildIndex], world_, error, &name,
                                  [this] { world_.UnloadSceneObjects(); });
  if (!roots) return false;
  active_ = buildIndex;
  activeName_ = name;
  if (listener_) listener_(active_, activeName_);
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  int index = *pending_;
  // Cleared before loading, so a request made during the load, such as from the listener, is kept
  // for the next call.
  pending_.reset();
  ContentError error;
  if (!LoadSceneNow(index, error)) {
    LogError("scene load refused: " + error.Message());
    if (firstLoadError_.empty()) firstLoadError_ = error.Message();
  }
}

}  // namespace engine
