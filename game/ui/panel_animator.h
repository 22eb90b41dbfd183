#pragma once
// Interface panels enter and leave with one small component: fade in while sliding to place,
// slide in, or fade out and switch off; on switch-on (at once or after a delay) or on request.
// TriggerUI plays a panel's animation when the hero walks into a trigger volume; MasterPanel
// toggles menu panels from buttons and closes the shop when another opens.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/time/routine.h"
#include "platform/ui/canvas.h"

namespace game {

class PanelAnimator : public engine::Component {
 public:
  enum class UIAnimationType : int { Appearing = 0, Sliding = 1, Fading = 2 };

  bool onEnable = false;
  bool delayed = false;
  float delay = 0.0f;
  UIAnimationType animationType = UIAnimationType::Appearing;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  float distance = 0.0f;
  float duration = 0.5f;
  bool X = false;
  bool Y = false;
  glm::vec3 startPosition{0.0f};

  void OnEnable() override;
  void Animation();

 private:
  engine::Routine DelayAnimation(float delay);
  void ApplySlide();
};

class TriggerUI : public engine::Component {
 public:
  engine::Ref<PanelAnimator> _panelAnimator;
  void OnTriggerEnter(engine::Collider& other) override;
};

class MasterPanel : public engine::Component {
 public:
  engine::Ref<engine::Object> shop;
  void EnablePanel(engine::Object& activePanel);
};

}  // namespace game
