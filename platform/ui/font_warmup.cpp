/*
 * Both functions first gather distinct font and size pairs from the Text components of objects and
 * templates, then request one atlas per pair, so labels that share both cost a single lookup.
 * InterfaceTextures also gathers image textures during the same walk.
 */
#include "platform/ui/font_warmup.h"

#include <set>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/content_path.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine::ui {

int PrepareFontAtlases(const World& world) {
  std::set<std::pair<std::string, int>> wanted;
  world.ForEachObjectAndTemplate([&wanted](Object& o) {
    for (const auto& c : o.Components())
      if (const auto* text = dynamic_cast<const Text*>(c.get()))
        wanted.emplace(text->font, text->fontSize);
  });
  int ready = 0;
  // Each comparison adds 1 for an atlas and 0 for null, so three pairs with one failure give 2.
  for (const auto& [font, size] : wanted) ready += GetFontAtlas(ContentPath(font), size) != nullptr;
  return ready;
}

std::vector<TextureId> InterfaceTextures(const World& world) {
  std::set<TextureId> found;
  std::set<std::pair<std::string, int>> fonts;
  world.ForEachObjectAndTemplate([&](Object& o) {
    for (const auto& c : o.Components()) {
      if (auto* image = dynamic_cast<Image*>(c.get())) {
        if (!image->sprite.empty()) found.insert(image->Texture());
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        fonts.emplace(text->font, text->fontSize);
      }
    }
  });
  for (const auto& [font, size] : fonts)
    if (const FontAtlas* atlas = GetFontAtlas(ContentPath(font), size))
      found.insert(AtlasTexture(*atlas));
  // An unreadable sprite yields 0, which stands for plain white and names no loaded texture.
  found.erase(0);
  return {found.begin(), found.end()};
}

}  // namespace engine::ui
