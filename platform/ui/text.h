#pragma once
// A text label: a string drawn with a TrueType font inside its rect. The label's local scale
// (and its parents') scales the glyphs around the pivot, so scale tweens grow the text.

#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

  // Designer fields.
  std::string text;
  /// Content id of a TTF file.
  std::string font = kDefaultFont;
  /// Em size. [Units: px] [Limit: 1..512]
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines at spaces to fit the rect's width.
  bool wrap = true;
  /// A copy of the glyphs drawn first in this colour, offset down and right, so light text
  /// reads on a light sky; alpha 0 draws none. Fades with the label's own alpha.
  glm::vec4 shadowColor{0.0f};
  /// Offset of the shadow copy, scaled with the label. [Units: px]
  float shadowDistance = 2.0f;

  void SetText(std::string value) { text = std::move(value); }
  /// Opacity, the alpha of `color`. [0..1]
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  /// Width of the widest line of `text` unwrapped, at fontSize and before scale; 0 without
  /// text or when the font cannot be read. [Units: px]
  float PreferredWidth() const;

  void BuildQuads(OverlayList& out, glm::vec4 tint) override;
};

}  // namespace engine::ui
