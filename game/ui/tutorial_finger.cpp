#include "game/ui/tutorial_finger.h"

#include "platform/time/tween.h"

namespace game {

using engine::TimeKind;

void TutorialFinger::Start() { engine::StartRoutine(*this, Loop()); }

void TutorialFinger::Update() {
  if (engine::LineRenderer* l = line.Get()) l->SetPosition(0, GetTransform().Position());
}

engine::Routine TutorialFinger::Loop() {
  engine::TweenService& tweens = engine::TweenService::Current();
  // The rect transform's local position is the object's own transform here.
  engine::Transform& hand = GetTransform();
  while (GetObject().ActiveInHierarchy()) {
    if (slideBetweenTwo) {
      if (engine::Object* first = firstTransform.Get())
        tweens.Move(hand, first->GetTransform().Position(), 2.0f, TimeKind::Game);
      co_await engine::WaitSeconds{2.0f};
      if (engine::Object* second = secondTransform.Get())
        tweens.Move(hand, second->GetTransform().Position(), 2.0f, TimeKind::Game);
      co_await engine::WaitSeconds{2.0f};
    } else {
      glm::vec3 base = singleTransform ? singleTransform->GetTransform().LocalPosition() : glm::vec3(0.0f);
      tweens.LocalMove(hand, base + firstPos, 1.5f, TimeKind::Game);
      co_await engine::WaitSeconds{1.0f};
      base = singleTransform ? singleTransform->GetTransform().LocalPosition() : glm::vec3(0.0f);
      tweens.LocalMove(hand, base + secondPos, 1.5f, TimeKind::Game);
      co_await engine::WaitSeconds{1.0f};
    }
  }
}

}  // namespace game
