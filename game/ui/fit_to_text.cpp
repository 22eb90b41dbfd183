#include "game/ui/fit_to_text.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace game {

void FitToText::Start() {
  if (auto* box = GetObject().GetComponent<engine::ui::RectTransform>())
    startWidth_ = box->LocalSize().x;
}

void FitToText::LateUpdate() {
  auto* box = GetObject().GetComponent<engine::ui::RectTransform>();
  engine::ui::Text* text = label.Get();
  engine::ui::RectTransform* textRect = text ? text->Rect() : nullptr;
  if (!box || !textRect) return;
  // The label keeps its insets as the box grows, so the box is the insets plus the text.
  const float insets = box->LocalSize().x - textRect->LocalSize().x;
  const float fitted = insets + text->PreferredWidth() + margin;
  const float wanted = hug ? fitted : std::max(startWidth_, fitted);
  const float grow = wanted - box->LocalSize().x;
  if (grow == 0.0f) return;
  box->SetSizeDelta(box->sizeDelta + glm::vec2(grow, 0.0f));
  box->Sync();
}

}  // namespace game
