#include "game/flow/scene_loader.h"

#include <optional>

#include "game/economy/save_manager.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/run/launch_options.h"

namespace game {

namespace {
/// The level to load next; none (with one log line) when the start scene lacks its progress.
/// A stored level outside the build goes to the scene load as it is, which refuses it.
std::optional<int> SavedLevel() {
  if (SaveManager* save = SaveManager::Instance()) return save->currentLvl;
  engine::LogWarn("SceneLoader: no SaveManager in the scene, so no saved level to load");
  return std::nullopt;
}
}  // namespace

void SceneLoader::Start() {
  // --level N replaces the saved level for this run (the progress still loads as usual).
  const auto& override = engine::Launch().levelOverride;
  std::optional<int> level = override ? override : SavedLevel();
  if (level) engine::SceneManager::Current().LoadScene(*level);
}

void SceneLoader::NextLevel() {
  if (std::optional<int> level = SavedLevel()) engine::SceneManager::Current().LoadScene(*level);
}

void SceneLoader::RetryLevel() {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  scenes.LoadScene(scenes.ActiveBuildIndex());
}

}  // namespace game
