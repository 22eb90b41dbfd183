#pragma once
// Tweens of interface elements, on TweenService::Value with the element as owner: a tween
// whose element is destroyed ends quietly, without its completion callback.

#include <glm/glm.hpp>

#include "platform/time/tween.h"
#include "platform/ui/canvas_group.h"

namespace engine::ui {

class RectTransform;
class CanvasGroup;
class Text;

TweenHandle TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration, TimeKind clock,
                                  TweenOptions options = {});
/// Moves the pivot to a screen point (the Transform's position, as a position tween would).
TweenHandle TweenScreenPosition(RectTransform& rect, glm::vec2 to, float duration, TimeKind clock,
                                TweenOptions options = {});
TweenHandle FadeCanvasGroup(CanvasGroup& group, float to, float duration, TimeKind clock,
                            TweenOptions options = {});
/// The text's colour alpha.
TweenHandle FadeText(Text& text, float to, float duration, TimeKind clock,
                     TweenOptions options = {});
/// The label's local scale.
TweenHandle ScaleText(Text& text, glm::vec3 to, float duration, TimeKind clock,
                      TweenOptions options = {});

}  // namespace engine::ui
