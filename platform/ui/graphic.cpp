/*
 * Ties a drawable element to the RectTransform of its own object.
 */
#include "platform/ui/graphic.h"

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

void Graphic::Awake() {
  if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::Rect() {
  // The cached reference counts only while it resolves and belongs to this object; otherwise it is
  // looked up again.
  if (RectTransform* r = rect_.Get(); r && &r->GetObject() == &GetObject()) return r;
  rect_ = GetObject().GetComponent<RectTransform>();
  return rect_.Get();
}

ui::Rect Graphic::GetPixelAdjustedRect() {
  RectTransform* r = Rect();
  return r ? r->GetPixelAdjustedRect() : ui::Rect{};
}

}  // namespace engine::ui
