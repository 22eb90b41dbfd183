#pragma once
// The start scene's level loader: on its first frame it loads the saved level (or the one the
// command line asked for). Never place it in a level scene.

#include "game/flow/singleton.h"

namespace game {

class SceneLoader : public Singleton<SceneLoader> {
 public:
  void Start() override;
  void NextLevel();
  void RetryLevel();
};

}  // namespace game
