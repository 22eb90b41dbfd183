#include "game/flow/scene_loader.h"

#include "game/economy/save_manager.h"
#include "platform/app/launch_options.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"

namespace game {

namespace {
/// The level to load next, or -1 (with one log line) when the start scene lacks its progress.
int SavedLevel() {
  if (SaveManager* save = SaveManager::Instance()) return save->currentLvl;
  engine::LogWarn("SceneLoader: no SaveManager in the scene, so no saved level to load");
  return -1;
}
}  // namespace

void SceneLoader::Start() {
  // --level N replaces the saved level for this run (the progress still loads as usual).
  const auto& override = engine::Launch().levelOverride;
  int level = override ? *override : SavedLevel();
  if (level >= 0) engine::SceneManager::Current().LoadScene(level);
}

void SceneLoader::NextLevel() {
  if (int level = SavedLevel(); level >= 0) engine::SceneManager::Current().LoadScene(level);
}

void SceneLoader::RetryLevel() {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  scenes.LoadScene(scenes.ActiveBuildIndex());
}

}  // namespace game
