// A font file, checked and baked as the game does, then laid out with every character of its
// atlas and every pair kerned.
#include <string>

#include "platform/content/content.h"
#include "platform/ui/font.h"
#include "tests/fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  const std::string path = engine::content::PathOf(fuzz::WriteContentInput("font.ttf", data, size));
  engine::ui::ClearFontCache();
  const engine::ui::FontAtlas* atlas = engine::ui::GetFontAtlas(path, 16);
  if (!atlas) return 0;
  // Latin-1 as UTF-8, each character after every other one once.
  std::string text;
  for (int c = 32; c < 256; ++c) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  engine::ui::MeasureTextWidth(*atlas, text + text);
  engine::OverlayList quads;
  engine::ui::LayoutText(*atlas, text, {.rect = engine::ui::Rect{{0.0f, 0.0f}, {200.0f, 400.0f}}},
                         quads);
  // Each input bakes a new atlas; the store would otherwise keep every one.
  engine::textures::Release(engine::ui::AtlasTexture(*atlas));
  return 0;
}
