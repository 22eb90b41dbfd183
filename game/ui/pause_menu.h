#pragma once
// The in-level pause: a corner button opens a panel that stops the world (time scale 0) and
// saves as the app's pause does; the panel resumes, restarts the level at once or goes back to
// the level's start screen.

#include "game/flow/singleton.h"
#include "platform/core/handle.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class PauseMenu : public Singleton<PauseMenu> {
 public:
  engine::Ref<engine::Object> pauseButton;  // shown only while the level is played
  engine::Ref<engine::Object> panel;

  void Update() override;

  void Pause();
  void Resume();
  /// Loads the level again and starts it without its start screen.
  void Restart();
  /// Loads the level again to its start screen (level name, swords, sound).
  void Menu();
  bool Paused() const { return paused_; }

 private:
  void Reload(bool startAtOnce);

  bool paused_ = false;
  float scaleBefore_ = 1.0f;
};

/// A pause panel is open in the running level: the hero's controllers take no press.
bool GamePaused();

}  // namespace game
