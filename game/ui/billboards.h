#pragma once
// Two small designer components: a billboard that faces the main camera at every physics step,
// and timed removal of an object after its first frame (on the game clock).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game {

class LookAtCamera : public engine::Component {
 public:
  engine::Ref<engine::Object> mainCam;  // the main camera's object, taken on the first frame

  void Start() override;
  void FixedUpdate() override;
};

/// Switching the object off does not cancel the removal; destroying it first does.
class DelayedDestroy : public engine::Component {
 public:
  float timer = 1.0f;  // lifetime after the first frame [>= 0] [s, game time]

  void Start() override;
  void Destroyer();
};

}  // namespace game
