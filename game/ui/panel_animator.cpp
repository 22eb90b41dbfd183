#include "game/ui/panel_animator.h"

#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace game {

using engine::TimeKind;

engine::ui::CanvasGroup& PanelAnimator::CanvasGroupOfPanel() {
  engine::Object& panel = GetObject();
  engine::ui::CanvasGroup* group = panel.GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = panel.AddComponent<engine::ui::CanvasGroup>();
  _canvasGroup = group;
  return *group;
}

void PanelAnimator::OnEnable() {
  CanvasGroupOfPanel();
  if (!onEnable) return;
  if (delayed) {
    engine::StartRoutine(*this, DelayAnimation(delay));
  } else {
    Animation();
  }
}

engine::Routine PanelAnimator::DelayAnimation(float wait) {
  // Game time on purpose: a panel due during slow motion comes late in real time.
  co_await engine::WaitSeconds{wait};
  Animation();
}

void PanelAnimator::Animation() {
  engine::TweenService& tweens = engine::Running().Get<engine::TweenService>();
  tweens.Kill(moveTween_);
  tweens.Kill(fadeTween_);
  moveTween_ = {};
  fadeTween_ = {};

  // A panel switched on as its scene is made has not been laid out yet: place it first, or
  // its resting point would be wherever the bare transform happens to be.
  if (auto* rect = GetObject().GetComponent<engine::ui::RectTransform>()) rect->Sync();
  startPosition = GetTransform().Position();
  // Normally set at switch-on; a panel animated while it was never on gets its group here.
  engine::ui::CanvasGroup& group = _canvasGroup ? *_canvasGroup : CanvasGroupOfPanel();
  engine::Ref<engine::Object> panel = &GetObject();

  switch (animationType) {
    case UIAnimationType::Appearing: {
      group.alpha = 0.0f;
      ApplySlide();
      engine::TweenOptions options;
      options.onComplete = [panel] {
        if (engine::Object* o = panel.Get()) o->SetActive(true);
      };
      fadeTween_ =
          engine::ui::FadeCanvasGroup(group, 1.0f, duration, TimeKind::Game, std::move(options));
      break;
    }
    case UIAnimationType::Sliding:
      ApplySlide();
      break;
    case UIAnimationType::Fading: {
      ApplySlide();
      group.alpha = 1.0f;
      engine::TweenOptions options;
      options.onComplete = [panel] {
        if (engine::Object* o = panel.Get()) o->SetActive(false);
      };
      fadeTween_ =
          engine::ui::FadeCanvasGroup(group, 0.0f, duration, TimeKind::Game, std::move(options));
      break;
    }
  }
}

void PanelAnimator::ApplySlide() {
  engine::Transform& panel = GetTransform();
  if (X) panel.SetPosition(panel.Position() + glm::vec3(distance, 0.0f, 0.0f));
  if (Y) panel.SetPosition(panel.Position() + glm::vec3(0.0f, distance, 0.0f));
  if (X || Y) {
    moveTween_ = engine::Running().Get<engine::TweenService>().Move(panel, startPosition, duration,
                                                                    TimeKind::Game);
  }
}

}  // namespace game
