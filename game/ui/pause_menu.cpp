#include "game/ui/pause_menu.h"

#include "game/economy/save_manager.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "platform/content/scene_manager.h"
#include "platform/core/object.h"
#include "platform/run/report.h"
#include "platform/time/clock.h"

namespace game {
namespace {

void SetObjectActive(engine::Object* object, bool on) {
  if (object) object->SetActive(on);
}

bool LevelInPlay() {
  GameSettings* settings = GameSettings::Instance();
  ResultMaster* result = ResultMaster::Instance();
  return settings && settings->gameStarted && !(result && result->endOfGame);
}

}  // namespace

bool GamePaused() {
  PauseMenu* menu = PauseMenu::Instance();
  return menu && menu->Paused();
}

void PauseMenu::Update() {
  // Before the first touch the start screen is the menu; after the end the result panel is.
  SetObjectActive(pauseButton.Get(), LevelInPlay() && !paused_);
}

void PauseMenu::Pause() {
  if (paused_ || !LevelInPlay()) return;
  engine::Clock& clock = engine::Running().Get<engine::Clock>();
  scaleBefore_ = clock.TimeScale();
  clock.SetTimeScale(0.0f);
  paused_ = true;
  SetObjectActive(panel.Get(), true);
  SetObjectActive(pauseButton.Get(), false);
  // A player who pauses may leave the app here: the progress is written as at the app's pause.
  if (SaveManager* save = SaveManager::Instance()) save->OnApplicationPause(true);
  engine::report::Record("pause", {});
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  engine::Running().Get<engine::Clock>().SetTimeScale(scaleBefore_);
  SetObjectActive(panel.Get(), false);
  SetObjectActive(pauseButton.Get(), LevelInPlay());
  engine::report::Record("resume", {});
}

void PauseMenu::Restart() { Reload(true); }

void PauseMenu::Menu() { Reload(false); }

void PauseMenu::Reload(bool startAtOnce) {
  paused_ = false;
  engine::Running().Get<engine::Clock>().SetTimeScale(1.0f);
  StartNextLevelAtOnce(startAtOnce);
  engine::SceneManager& scenes = engine::Running().Get<engine::SceneManager>();
  scenes.LoadScene(scenes.ActiveBuildIndex());
}

}  // namespace game
