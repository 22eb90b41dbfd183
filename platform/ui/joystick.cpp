/*
 * Turns pointer events into an input vector and moves the handle to match. A press places the
 * stick and then runs the drag code; each drag works from the background's current rect, so no
 * state from earlier drags is needed. Enabling a stick records it in the engine context, where
 * Current() looks first.
 */
#include "platform/ui/joystick.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {
namespace {
// The latest stick switched on, kept in its world's engine context.
struct LatestStick {
  Ref<Joystick> stick;
};
}  // namespace

Joystick* Joystick::Current() {
  World* world = FindRunning<World>();
  if (!world) return nullptr;
  if (Joystick* j = world->Context().State<LatestStick>().stick.Get();
      j && j->IsActiveAndEnabled() && !j->IsDestroying())
    return j;
  for (Joystick* j : world->FindAll<Joystick>())
    if (j->Enabled() && !j->IsDestroying()) return j;
  return nullptr;
}

void Joystick::OnEnable() { Context().State<LatestStick>().stick = this; }

void Joystick::OnDisable() {
  Ref<Joystick>& latest = Context().State<LatestStick>().stick;
  // Disabling an older stick must not clear the entry of a newer one.
  if (latest == this) latest = nullptr;
  input_ = glm::vec2(0.0f);
}

void Joystick::Place(glm::vec2 screenPoint) {
  if (RectTransform* rt = GetObject().GetComponent<RectTransform>())
    rt->SetScreenPosition(screenPoint);
  else
    GetTransform().SetPosition(glm::vec3(screenPoint, 0.0f));
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
  Place(eventData.position);
  OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
  RectTransform* bg = background.Get();
  if (!bg) bg = GetObject().GetComponent<RectTransform>();
  if (!bg) return;
  Rect r = bg->GetWorldRect();
  glm::vec2 half = r.Size() * 0.5f;
  // The negated tests also reject NaN, and a zero half size would break the divisions below.
  if (!(half.x > 0.0f) || !(half.y > 0.0f)) return;
  // Double precision so that a vector normalised to the rim has length 1 to the last bit.
  double x = (static_cast<double>(eventData.position.x) - r.Center().x) / half.x;
  double y = (static_cast<double>(eventData.position.y) - r.Center().y) / half.y;
  double len = std::sqrt(x * x + y * y);
  // With half sizes of 100, a finger 150 right and 200 up gives (1.5, 2), length 2.5, scaled to
  // (0.6, 0.8).
  if (len < deadZone)
    x = y = 0.0;
  else if (len > 1.0)
    x /= len, y /= len;
  input_ = glm::vec2(static_cast<float>(x), static_cast<float>(y));
  // Uses the background's local size, as the anchored position is not in screen pixels.
  if (RectTransform* h = handle.Get())
    h->SetAnchoredPosition(input_ * bg->LocalSize() * 0.5f * handleRange);
}

void Joystick::OnPointerUp(PointerEventData&) {
  input_ = glm::vec2(0.0f);
  if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace engine::ui
