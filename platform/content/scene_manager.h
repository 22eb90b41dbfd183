#pragma once
// Scenes by build index (content/build.json). A load requested during a frame happens at the
// end of that frame: the loaded scene's objects are destroyed (objects marked to survive stay),
// then the new scene is created.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content.h"

namespace engine {

class World;

class SceneManager {
 public:
  /// Installs itself as the SceneManager of `world`'s engine context.
  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  /// Reads build.json. False with `error` when it is missing or malformed.
  bool LoadBuildList(ContentError& error);
  void SetBuildList(std::vector<std::string> scenes) { scenes_ = std::move(scenes); }
  const std::vector<std::string>& BuildList() const { return scenes_; }
  int SceneCount() const { return static_cast<int>(scenes_.size()); }

  /// Requests a single-scene load by build index at the end of this frame.
  void LoadScene(int buildIndex);
  /// Loads at once (start-up). False with `error` when the file is refused; nothing changes.
  bool LoadSceneNow(int buildIndex, ContentError& error);
  /// Runs a requested load; called by the frame loop after the pending destructions.
  void ApplyPendingLoad();
  bool HasPendingLoad() const { return pending_.has_value(); }
  /// The message of the first requested load that was refused this run; empty when none was.
  const std::string& FirstLoadError() const { return firstLoadError_; }

  int ActiveBuildIndex() const { return active_; }
  const std::string& ActiveSceneName() const { return activeName_; }
  /// Called after each load with the build index and scene name.
  void SetLoadListener(std::function<void(int, const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  World& world_;
  std::vector<std::string> scenes_;
  int active_ = -1;
  std::optional<int> pending_;  // any index, so a bad one is refused with a message
  std::string firstLoadError_;
  std::string activeName_;
  std::function<void(int, const std::string&)> listener_;
};

}  // namespace engine
