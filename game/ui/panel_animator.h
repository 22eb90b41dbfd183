#pragma once
// Interface panels enter and leave with one small component: fade in while sliding to place,
// slide in, or fade out and switch off; on switch-on (at once or after a delay) or on request.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "platform/ui/canvas_group.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

/// Slides and fades run on the game clock, like the delayed start, and use the tweening
/// service's default ease. Designer fields have no defaults beyond zero and false.
class PanelAnimator : public engine::Component {
 public:
  enum class UIAnimationType : int { Appearing = 0, Sliding = 1, Fading = 2 };

  /// Play `Animation` every time the panel's object is switched on.
  bool onEnable = false;
  /// With `onEnable`: wait `delay` seconds of game time first.
  bool delayed = false;
  float delay = 0.0f;  // [>= 0] [s, game time]
  UIAnimationType animationType = UIAnimationType::Appearing;
  /// The panel's group opacity; found or added at every switch-on. Read by the game start.
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  /// How far from its place a slide starts; negative comes in from the left or below.
  float distance = 0.0f;  // [px on an overlay canvas]
  float duration = 0.0f;  // length of the slide and of the fade [>= 0] [s, game time]
  bool X = false;         // slide along world x
  bool Y = false;         // slide along world y
  /// World position at the latest `Animation` call: where the slide ends.
  glm::vec3 startPosition{0.0f};

  void OnEnable() override;
  /// Plays the configured animation once, from where the panel is now.
  void Animation();

 private:
  engine::Routine DelayAnimation(float delay);
  void ApplySlide();
  engine::ui::CanvasGroup& CanvasGroupOfPanel();

  // The latest call's tweens: a new call replaces them, so the panel ends where it was caught.
  engine::TweenHandle moveTween_;
  engine::TweenHandle fadeTween_;
};

}  // namespace game
