#pragma once
// --autoplay on chain-of-cuts levels: plans one checkpoint per enemy (nearest first from the
// hero, dropping the enemies that already lie on a leap when lunges are short, repeating the last
// spot when lunges are left over) and places each with a swipe through the pointer, as a player
// would: press, hold a few frames on the point whose aim lands on the checkpoint, release, and
// wait for the marker and the camera to settle.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

class AlternateController;

/// The screen point whose swipe release puts the chain's next checkpoint at `target`'s height
/// and place across the screen, for the main camera as it is now.
glm::vec2 ChainPointerFor(const AlternateController& chain, const glm::vec3& target);

/// Checkpoints through `enemies` for `lunges` swipes, starting from `from`.
std::vector<glm::vec3> PlanChain(const glm::vec3& from, std::vector<glm::vec3> enemies, int lunges);

class ChainAutoplayer : public engine::Component {
 public:
  /// Checkpoints go this far above an enemy's feet, so the blade's reach at the landing spot
  /// covers its body. [wu]
  float aimRise = 0.3f;

  void Update() override;

 private:
  enum class Phase { Idle, Held, Placing };
  bool CameraSettled();

  engine::Ref<AlternateController> level_;
  std::vector<glm::vec3> plan_;
  size_t next_ = 0;
  size_t expected_ = 0;
  Phase phase_ = Phase::Idle;
  int heldFrames_ = 0;
  int stillFrames_ = 0;
  glm::vec3 lastCamera_{0.0f};
};

}  // namespace game
