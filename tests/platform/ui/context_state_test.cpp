// The texture store and the baked fonts belong to the engine context that made them: another
// context in the same process sees none of them, and a context's end frees them. What they keep
// of a picture between uploads is its size, not its pixels.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/running_context.h"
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

TEST(ContextState, APngKeepsOnlyItsSizeAndOneIdForItsPathAndItsFile) {
  EngineContext context;
  RunningContext running(context);
  const std::string root = std::string(KESTRUNE_SOURCE_DIR) + "/content";
  textures::SetSearchRoot(root);
  const TextureId id = textures::LoadPng("sprites/coin.png");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(textures::LoadPng(root + "/sprites/coin.png"), id);
  const TextureImage* image = textures::Get(id);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 128);
  EXPECT_EQ(image->height, 128);
  EXPECT_TRUE(image->pixels.empty());
  // An upload's pixels are the file's.
  std::ifstream in(root + "/sprites/coin.png", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  std::string why;
  ASSERT_TRUE(textures::DecodePng(bytes, w, h, rgba, why)) << why;
  EXPECT_EQ(textures::PixelsOf(*image), rgba);
  EXPECT_TRUE(textures::Get(id)->pixels.empty());  // still none kept
  // New pixels replace the file's.
  textures::Update(id, std::vector<uint8_t>(rgba.size(), 7));
  EXPECT_EQ(textures::PixelsOf(*textures::Get(id)), std::vector<uint8_t>(rgba.size(), 7));
}

}  // namespace
}  // namespace engine::ui
