/*
 * Starts tweens on interface elements through the running context's TweenService. Fades hand the
 * service a scalar getter and setter directly, while moves and scales go through TweenVector,
 * which tweens a factor and blends the vector itself. The lambdas hold raw pointers to the element
 * or its Transform, so passing the element as owner is what stops them from being used after it is
 * destroyed.
 */
#include "platform/ui/ui_tweens.h"

#include <memory>

#include "platform/core/engine_context.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine::ui {
namespace {

// Vector tweens ride on a 0..1 value tween; the start is captured when the tween begins, as
// TweenService does for its own tweens.
template <class V, class Get, class Set>
TweenHandle TweenVector(const Trackable& owner, Get get, Set set, V to, float duration,
                        TimeKind clock, TweenOptions options) {
  // Shared because the getter that fills it and the setter that reads it are separate closures,
  // both living on after this function returns.
  auto from = std::make_shared<V>();
  return Running().Get<TweenService>().Value(
      [from, get] {
        *from = get();
        return 0.0f;
      },
      [from, set, to](float k) { set(*from + (to - *from) * k); }, 1.0f, duration, clock,
      std::move(options), &owner);
}

}  // namespace

TweenHandle TweenAnchoredPosition(RectTransform& rect, glm::vec2 to, float duration, TimeKind clock,
                                  TweenOptions options) {
  RectTransform* r = &rect;
  // Writes through the setter, not the field, so the Transform follows at each step.
  return TweenVector<glm::vec2>(
      rect, [r] { return r->anchoredPosition; }, [r](glm::vec2 v) { r->SetAnchoredPosition(v); },
      to, duration, clock, std::move(options));
}

TweenHandle TweenScreenPosition(RectTransform& rect, glm::vec2 to, float duration, TimeKind clock,
                                TweenOptions options) {
  RectTransform* r = &rect;
  // Each step converts the screen point with the parent's layout at that moment, so the target
  // stays a screen position even if the parent moves meanwhile.
  return TweenVector<glm::vec2>(
      rect, [r] { return r->ScreenPosition(); }, [r](glm::vec2 v) { r->SetScreenPosition(v); }, to,
      duration, clock, std::move(options));
}

TweenHandle FadeCanvasGroup(CanvasGroup& group, float to, float duration, TimeKind clock,
                            TweenOptions options) {
  CanvasGroup* g = &group;
  return Running().Get<TweenService>().Value([g] { return g->alpha; },
                                             [g](float a) { g->alpha = a; }, to, duration, clock,
                                             std::move(options), &group);
}

TweenHandle FadeText(Text& text, float to, float duration, TimeKind clock, TweenOptions options) {
  Text* t = &text;
  return Running().Get<TweenService>().Value([t] { return t->color.a; },
                                             [t](float a) { t->color.a = a; }, to, duration, clock,
                                             std::move(options), &text);
}

TweenHandle ScaleText(Text& text, glm::vec3 to, float duration, TimeKind clock,
                      TweenOptions options) {
  Transform* tr = &text.GetTransform();
  return TweenVector<glm::vec3>(
      text, [tr] { return tr->LocalScale(); }, [tr](glm::vec3 s) { tr->SetLocalScale(s); }, to,
      duration, clock, std::move(options));
}

}  // namespace engine::ui
