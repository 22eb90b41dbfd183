#include "platform/ui/text.h"

#include "platform/ui/content_path.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

void Text::BuildQuads(OverlayList& out, glm::vec4 tint) {
  RectTransform* rt = Rect();
  if (!rt || text.empty()) return;
  TextLayoutParams p;
  p.color = color * tint;
  if (p.color.a <= 0.0f) return;
  const FontAtlas* atlas = GetFontAtlas(ContentPath(font), fontSize);
  if (!atlas) return;
  p.rect = rt->GetWorldRect();
  p.scale = rt->LossyScale2D();
  p.alignment = alignment;
  p.wrap = wrap;
  LayoutText(*atlas, text, p, out);
}

float Text::PreferredWidth() const {
  if (text.empty()) return 0.0f;
  const FontAtlas* atlas = GetFontAtlas(ContentPath(font), fontSize);
  return atlas ? MeasureTextWidth(*atlas, text) : 0.0f;
}

}  // namespace engine::ui
