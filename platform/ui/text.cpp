/*
 * Lays out a label's glyphs into an overlay list, using the rect and scale its RectTransform
 * resolves, with the shadow copy added before the text.
 */
#include "platform/ui/text.h"

#include "platform/ui/content_path.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

void Text::BuildQuads(OverlayList& out, glm::vec4 tint) {
  RectTransform* rt = Rect();
  if (!rt || text.empty()) return;
  TextLayoutParams p;
  p.color = color * tint;
  // A fully transparent label skips its shadow too, and fetches no atlas.
  if (p.color.a <= 0.0f) return;
  const FontAtlas* atlas = GetFontAtlas(ContentPath(font), fontSize);
  if (!atlas) return;
  p.rect = rt->GetWorldRect();
  p.scale = rt->LossyScale2D();
  p.alignment = alignment;
  p.wrap = wrap;
  if (shadowColor.a > 0.0f) {
    TextLayoutParams shadow = p;
    // Screen y points up, so negative y is down: distance 2 at scale 1.5 gives (3, -3).
    const glm::vec2 by = glm::vec2(shadowDistance, -shadowDistance) * p.scale;
    shadow.rect = {p.rect.min + by, p.rect.max + by};
    shadow.color =
        glm::vec4(glm::vec3(shadowColor) * glm::vec3(tint), shadowColor.a * color.a * tint.a);
    LayoutText(*atlas, text, shadow, out);
  }
  LayoutText(*atlas, text, p, out);
}

float Text::PreferredWidth() const {
  if (text.empty()) return 0.0f;
  const FontAtlas* atlas = GetFontAtlas(ContentPath(font), fontSize);
  return atlas ? MeasureTextWidth(*atlas, text) : 0.0f;
}

}  // namespace engine::ui
