#pragma once
// Holds a level until the first touch: counts enemies (and chests) into the result manager,
// switches the enemies off, builds the navigation mesh and resets the time scale; then routes
// the pointer to the stick and the hero's aim handling until the release that starts the game.

#include <vector>

#include "game/flow/singleton.h"
#include "platform/core/handle.h"

namespace game {

class PanelAnimator;
class EnemyBehavior;
class ChestBehavior;
class JoystickScreen;

class GameSettings : public Singleton<GameSettings> {
 public:
  bool gameStarted = false;
  engine::Ref<PanelAnimator> startScreen;                  // the start panel
  std::vector<engine::Ref<EnemyBehavior>> enemies;         // every active enemy at creation
  std::vector<engine::Ref<ChestBehavior>> _chestBehavior;  // every active chest at creation
  engine::Ref<JoystickScreen> _joystickScreen;

  void Awake() override;  // its own creation step: found by search only
  void Update() override;

  void StartGame();
  void HideCanvasGroup();
  bool IsPointerOverCameraControl();
};

/// The next level load starts play at its first frame, without waiting on the start screen
/// (a restart from the pause panel), or waits for the first touch as usual.
void StartNextLevelAtOnce(bool atOnce);

}  // namespace game
