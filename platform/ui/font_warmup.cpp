#include "platform/ui/font_warmup.h"

#include <set>
#include <string>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/content_path.h"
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
  for (const auto& [font, size] : wanted) ready += GetFontAtlas(ContentPath(font), size) != nullptr;
  return ready;
}

}  // namespace engine::ui
