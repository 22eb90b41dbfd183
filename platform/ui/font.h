#pragma once
// TrueType fonts baked into atlas textures with stb_truetype, one atlas per font and pixel
// size, and the text layout that turns a string into glyph quads.
//
// An atlas holds Latin-1 (code points 32 to 255); other characters draw as '?'. Strings are
// UTF-8. Sizes are em sizes in pixels, so fontSize 40 gives capitals about 29 px tall.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/render/overlay.h"
#include "platform/ui/rect.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class FontAtlas;

/// The atlas of a font file at an em size, baked on first use and kept in the running engine
/// context (freed with it); null with one log line when the file cannot be read.
const FontAtlas* GetFontAtlas(const std::string& path, int pixelSize);
/// Drops every baked atlas of the running context, and its texture's pixels (none runs: nothing
/// to drop).
void ClearFontCache();

struct TextLayoutParams {
  ui::Rect rect;          // screen pixels, scale already applied
  glm::vec2 scale{1.0f};  // glyph scale on screen
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at spaces to fit the rect's width
  glm::vec4 color{1.0f};
};

/// Appends one quad per visible glyph. Lines start on whole pixels so text at scale 1 is sharp.
/// Lines that do not fit vertically still draw (they overflow the rect).
void LayoutText(const FontAtlas& atlas, std::string_view text, const TextLayoutParams& params,
                OverlayList& out);
/// Width of the widest line without wrapping, at scale 1. [Units: px]
float MeasureTextWidth(const FontAtlas& atlas, std::string_view text);
/// Distance between two baselines at scale 1. [Units: px]
float LineHeight(const FontAtlas& atlas);
TextureId AtlasTexture(const FontAtlas& atlas);

}  // namespace engine::ui
