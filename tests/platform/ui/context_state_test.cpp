// The texture store and the baked fonts belong to the engine context that made them: another
// context in the same process sees none of them, and a context's end frees them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/render/overlay.h"
#include "platform/ui/font.h"

namespace engine::ui {
namespace {

const std::string kFont = std::string(KESTRUNE_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf";

TEST(ContextState, TexturesAndFontsAreTheContextsOwnAndEndWithIt) {
  auto token = std::make_shared<int>(0);  // held by a texture's pixel maker while it lives
  auto first = std::make_unique<EngineContext>();
  TextureId made = 0;
  const FontAtlas* firstAtlas = nullptr;
  {
    RunningContext running(*first);
    made = textures::Create(2, 1, std::vector<uint8_t>(8, 255), "two pixels");
    textures::CreateCoverage(
        1, 1, [token] { return std::vector<uint8_t>(1, 0); }, "made");
    firstAtlas = GetFontAtlas(kFont, 24);
    ASSERT_NE(firstAtlas, nullptr);
    EXPECT_EQ(GetFontAtlas(kFont, 24), firstAtlas);  // baked once a context
  }
  EXPECT_EQ(token.use_count(), 2);

  EngineContext second;
  {
    RunningContext running(second);
    EXPECT_EQ(textures::Get(made), nullptr);
    ASSERT_NE(textures::Get(0), nullptr);  // each store starts with its white texture
    const FontAtlas* secondAtlas = GetFontAtlas(kFont, 24);
    ASSERT_NE(secondAtlas, nullptr);
    EXPECT_NE(secondAtlas, firstAtlas);
    const TextureImage* image = textures::Get(AtlasTexture(*secondAtlas));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->channels, 1);
  }
  {
    RunningContext running(*first);
    EXPECT_EQ(textures::Get(made)->source, "two pixels");  // the first's are still its own
  }
  first.reset();
  EXPECT_EQ(token.use_count(), 1);
}

TEST(ContextState, ClearingTheFontsFreesTheirAtlasPixels) {
  EngineContext context;
  RunningContext running(context);
  const FontAtlas* atlas = GetFontAtlas(kFont, 24);
  ASSERT_NE(atlas, nullptr);
  const TextureId texture = AtlasTexture(*atlas);
  ClearFontCache();
  const TextureImage* image = textures::Get(texture);
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->make);
  EXPECT_EQ(image->width * image->height, 1);
}

}  // namespace
}  // namespace engine::ui
