#include "game/flow/scene_loader.h"

#include "game/economy/save_manager.h"
#include "platform/app/launch_options.h"
#include "platform/content/scene_manager.h"

namespace game {

void SceneLoader::Start() {
  const auto& override = engine::Launch().levelOverride;
  engine::SceneManager::Current().LoadScene(override ? *override : SaveManager::Instance()->currentLvl);
}

void SceneLoader::NextLevel() { engine::SceneManager::Current().LoadScene(SaveManager::Instance()->currentLvl); }

void SceneLoader::RetryLevel() {
  engine::SceneManager& scenes = engine::SceneManager::Current();
  scenes.LoadScene(scenes.ActiveBuildIndex());
}

}  // namespace game
