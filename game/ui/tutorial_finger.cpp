#include "game/ui/tutorial_finger.h"

#include "game/economy/save_manager.h"
#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/time/tween.h"
#include "platform/ui/rect_transform.h"

namespace game {

using engine::TimeKind;

namespace {
/// The marker's local position once laid out: on the hand's first frame an interface marker
/// may not have laid itself out yet.
glm::vec3 MarkerPosition(engine::Object& marker) {
  if (auto* rect = marker.GetComponent<engine::ui::RectTransform>()) rect->Sync();
  return marker.GetTransform().LocalPosition();
}
}  // namespace

void TutorialFinger::Start() {
  // A player who has finished the campaign needs no lesson on the next pass.
  if (SaveManager* save = SaveManager::Instance())
    if (save->campaignsWon > 0) {
      GetObject().SetActive(false);
      return;
    }
  engine::StartRoutine(*this, Loop());
}

// After the frame's tweens have moved the hand, so the stroke never trails it by a frame.
void TutorialFinger::LateUpdate() {
  if (engine::LineRenderer* l = line.Get()) l->SetPosition(0, GetTransform().Position());
}

engine::Routine TutorialFinger::Loop() {
  engine::TweenService& tweens = engine::Running().Get<engine::TweenService>();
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
      // Each swing lasts 1.5 s but the next starts after 1 s and takes over the hand.
      if (engine::Object* marker = singleTransform.Get())
        tweens.LocalMove(hand, MarkerPosition(*marker) + firstPos, 1.5f, TimeKind::Game);
      co_await engine::WaitSeconds{1.0f};
      if (engine::Object* marker = singleTransform.Get())
        tweens.LocalMove(hand, MarkerPosition(*marker) + secondPos, 1.5f, TimeKind::Game);
      co_await engine::WaitSeconds{1.0f};
    }
  }
}

}  // namespace game
