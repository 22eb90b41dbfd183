#include "game/enemies/bullet_trail.h"

#include "platform/core/transform.h"

namespace game {

void BulletTrail::Start() { tail_ = GetTransform().Position(); }

void BulletTrail::LateUpdate() {
  engine::LineRenderer* streak = line.Get();
  if (!streak) return;
  // The tail is dragged behind on a rope of `length`: the streak shows the path just flown,
  // whichever way the bullet turns.
  const glm::vec3 head = GetTransform().Position();
  const glm::vec3 back = tail_ - head;
  const float d = glm::length(back);
  if (d > length) tail_ = head + back / d * length;
  streak->useWorldSpace = true;
  streak->SetPositionCount(2);
  streak->SetPosition(0, head);
  streak->SetPosition(1, tail_);
}

}  // namespace game
