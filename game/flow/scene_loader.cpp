#include "game/flow/scene_loader.h"

#include <optional>
#include <string>

#include "game/economy/save_manager.h"
#include "platform/content/scene_manager.h"
#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/run/launch_options.h"

namespace game {

namespace {
/// The level to load next; none (with one log line) when the start scene lacks its progress.
/// A stored level outside the build's levels (a build with fewer levels, a damaged store) would
/// leave the game on the start scene for good and be saved back at every quit: it starts level
/// 1 instead, with one warning, and 1 is what the next save stores.
std::optional<int> SavedLevel() {
  SaveManager* save = SaveManager::Instance();
  if (!save) {
    engine::LogWarn("SceneLoader: no SaveManager in the scene, so no saved level to load");
    return std::nullopt;
  }
  const int levels = engine::Running().Get<engine::SceneManager>().SceneCount();
  if (save->currentLvl < 1 || save->currentLvl >= levels) {
    engine::LogWarn("SceneLoader: saved level " + std::to_string(save->currentLvl) +
                    " is not in this build (levels 1 to " + std::to_string(levels - 1) +
                    "); starting level 1");
    save->currentLvl = 1;
  }
  return save->currentLvl;
}
}  // namespace

void SceneLoader::Start() {
  // --level N replaces the saved level for this run (the progress still loads as usual).
  const auto& override = engine::Launch().levelOverride;
  std::optional<int> level = override ? override : SavedLevel();
  if (level) engine::Running().Get<engine::SceneManager>().LoadScene(*level);
}

void SceneLoader::NextLevel() {
  if (std::optional<int> level = SavedLevel())
    engine::Running().Get<engine::SceneManager>().LoadScene(*level);
}

void SceneLoader::RetryLevel() {
  engine::SceneManager& scenes = engine::Running().Get<engine::SceneManager>();
  scenes.LoadScene(scenes.ActiveBuildIndex());
}

}  // namespace game
