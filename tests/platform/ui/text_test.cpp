/*
 * Checks the quads that text labels add to the overlay: where glyphs land, how lines wrap, how
 * colour, shadow and group alpha combine, and what happens with an unknown font or character. A
 * test sets fields on a label, rebuilds the overlay list from the world and inspects the resulting
 * quads, with no renderer involved. Fonts are found through the content path resolver, which is
 * shared state, so the fixture installs it before any label exists and clears it afterwards. The
 * last test follows a quad's texture back to the atlas image and its pixels.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/log.h"
#include "platform/render/overlay.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_path.h"
#include "platform/ui/overlay_builder.h"
#include "tests/support/log_capture.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class TextLayout : public UiFixture {
 protected:
  TextLayout() {
    SetContentPathResolver(
        [](const std::string& id) { return std::string(KESTRUNE_SOURCE_DIR) + "/content/" + id; });
    canvas = &MakeCanvas("Canvas");
  }
  ~TextLayout() override { SetContentPathResolver(nullptr); }

  // Centres the label's rect on the screen, so its pivot is at (270, 585) for every size.
  Text& MakeText(const std::string& s, glm::vec2 size, TextAnchor alignment, int fontSize = 32) {
    RectTransform& rt = MakeRect("Label", *canvas, {0.5f, 0.5f}, {0, 0}, size);
    Text& t = *rt.GetObject().AddComponent<Text>();
    t.text = s;
    t.alignment = alignment;
    t.fontSize = fontSize;
    return t;
  }
  // Starts from an empty list on each call, so two calls can be compared without quads left over
  // from the first.
  std::vector<OverlayQuad> Quads() {
    OverlayList list;
    BuildOverlay(world, list);
    return list.Quads();
  }
  static Rect Bounds(const std::vector<OverlayQuad>& quads) {
    // Starts inside out so that the first quad sets both corners. With no quads it returns this
    // inverted rect, so callers need at least one quad for a meaningful result.
    Rect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const OverlayQuad& q : quads) {
      b.min = glm::min(b.min, q.min);
      b.max = glm::max(b.max, q.max);
    }
    return b;
  }
  Object* canvas;
};

TEST_F(TextLayout, GlyphQuadsLandInsideTheRectAtEveryAlignment) {
  Text& t = MakeText("Awesome Slice", {400, 200}, TextAnchor::UpperLeft);
  Rect rect = t.Rect()->GetWorldRect();  // (70, 485) - (470, 685)
  for (int a = 0; a <= 8; ++a) {
    // The anchors are numbered row by row from the top: 5 gives column 5 % 3 = 2 and row 5 / 3 =
    // 1, the middle right.
    t.alignment = static_cast<TextAnchor>(a);
    std::vector<OverlayQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 12u) << "one quad per visible glyph, none for the space; alignment "
                                 << a;
    Rect b = Bounds(quads);
    EXPECT_GE(b.min.x, rect.min.x) << a;
    EXPECT_LE(b.max.x, rect.max.x) << a;
    EXPECT_GE(b.min.y, rect.min.y) << a;
    EXPECT_LE(b.max.y, rect.max.y) << a;
    int column = a % 3, row = a / 3;
    // The block sits against the named edge, a few pixels of side bearing or line gap away.
    if (column == 0) {
      EXPECT_LT(b.min.x - rect.min.x, 5.0f) << a;
    }
    if (column == 1) {
      EXPECT_NEAR(b.Center().x, rect.Center().x, 2.0f) << a;
    }
    if (column == 2) {
      EXPECT_LT(rect.max.x - b.max.x, 5.0f) << a;
    }
    if (row == 0) {
      // Row 0 is the top one, and y grows upwards, so it is measured from max.y.
      EXPECT_LT(rect.max.y - b.max.y, 12.0f) << a;
    }
    if (row == 1) {
      EXPECT_NEAR(b.Center().y, rect.Center().y, 6.0f) << a;
    }
    if (row == 2) {
      EXPECT_LT(b.min.y - rect.min.y, 12.0f) << a;
    }
    for (const OverlayQuad& q : quads) {
      EXPECT_NE(q.texture, 0u);
      EXPECT_GE(q.uvMin.x, 0.0f);
      EXPECT_LE(q.uvMax.x, 1.0f);
      EXPECT_GE(q.uvMin.y, 0.0f);
      EXPECT_LE(q.uvMax.y, 1.0f);
      // Guards against a glyph whose texture area is empty or upside down.
      EXPECT_LT(q.uvMin.y, q.uvMax.y);
      // Sharp at scale 1: glyphs start on whole pixels.
      EXPECT_EQ(q.min.x, std::round(q.min.x));
      EXPECT_EQ(q.min.y, std::round(q.min.y));
    }
  }
}

TEST_F(TextLayout, LongTextWrapsAtSpacesToFitTheWidth) {
  Text& t =
      MakeText("Play 5 more levels to get your reward", {200, 300}, TextAnchor::MiddleCenter, 24);
  Rect rect = t.Rect()->GetWorldRect();
  std::vector<OverlayQuad> quads = Quads();
  Rect b = Bounds(quads);
  EXPECT_GE(b.min.x, rect.min.x);
  EXPECT_LE(b.max.x, rect.max.x);
  // Collects the top edges of glyphs taller than 10 pixels, rounded to the nearest 10, so that 578
  // and 583 both count as 580. Small marks are left out.
  std::set<float> lineBottoms;
  for (const OverlayQuad& q : quads)
    if (q.max.y - q.min.y > 10) lineBottoms.insert(std::round(q.max.y / 10) * 10);
  EXPECT_GE(lineBottoms.size(), 3u);

  t.wrap = false;
  b = Bounds(Quads());
  EXPECT_GT(b.Width(), rect.Width());  // one line, overflowing both sides evenly
  EXPECT_NEAR(b.Center().x, rect.Center().x, 2.0f);

  // Wrapping is still off here, so the break comes from the newline alone. The block must be
  // taller than 36 pixels, one and a half times the font size.
  t.text = "one\ntwo";
  b = Bounds(Quads());
  EXPECT_GT(b.Height(), 1.5f * 24);
}

TEST_F(TextLayout, LocalScaleGrowsTheGlyphsAboutThePivot) {
  Text& t = MakeText("S", {200, 200}, TextAnchor::MiddleCenter, 40);
  Rect one = Bounds(Quads());
  t.GetTransform().SetLocalScale({2, 2, 1});
  Rect two = Bounds(Quads());
  // Glyph edges may be rounded to whole pixels at either scale, so the doubled size is allowed to
  // be one pixel off.
  EXPECT_NEAR(two.Width(), 2 * one.Width(), 1.0f);
  EXPECT_NEAR(two.Height(), 2 * one.Height(), 1.0f);
  EXPECT_NEAR(two.Center().x, 270, 2.0f);
}

TEST_F(TextLayout, ColourAndGroupAlphaTintTheGlyphs) {
  Text& t = MakeText("D", {100, 100}, TextAnchor::MiddleCenter);
  t.color = {1, 0, 0, 0.5f};
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  std::vector<OverlayQuad> quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  // The group sits on the canvas, an ancestor of the label. Alphas multiply, 0.5 * 0.5 = 0.25,
  // while red, green and blue stay as set.
  EXPECT_EQ(quads[0].color, glm::vec4(1, 0, 0, 0.25f));
  t.SetAlpha(0.0f);
  // At zero alpha the glyph is left out of the list altogether, not added as an invisible quad.
  EXPECT_TRUE(Quads().empty());
}

// Light figures on a light sky: the shadow copy is drawn first, offset down-right with the
// label's scale, and fades with the label.
TEST_F(TextLayout, AShadowIsACopyUnderTheGlyphsThatScalesAndFadesWithThem) {
  Text& t = MakeText("A", {100, 100}, TextAnchor::MiddleCenter);
  t.color = {1, 1, 1, 0.5f};
  ASSERT_EQ(Quads().size(), 1u) << "no shadow while its alpha is 0";
  t.shadowColor = {0, 0, 0.2f, 0.8f};
  t.shadowDistance = 3.0f;
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    t.GetTransform().SetLocalScale({scale, scale, 1});
    std::vector<OverlayQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The shadow's alpha is multiplied by the label's, 0.8 * 0.5 = 0.4. It has to come first in
    // the list so that the glyph is painted over it.
    EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 0.2f, 0.4f)) << "the shadow first";
    EXPECT_EQ(quads[1].color, t.color);
    // At scale 2 the shadow is 6 pixels to the right and 6 down, which is negative as y grows
    // upwards. The tolerance leaves room for one pixel of rounding.
    EXPECT_NEAR(quads[0].min.x - quads[1].min.x, 3.0f * scale, 1.01f);
    EXPECT_NEAR(quads[0].min.y - quads[1].min.y, -3.0f * scale, 1.01f);
  }
  // The shadow's own alpha is still 0.8, yet it has to vanish with the label.
  t.SetAlpha(0.0f);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(TextLayout, AMissingFontDrawsNothing) {
  // Stays in scope to the end of the test, so it spans both overlay builds below.
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  Text& t = MakeText("lost", {100, 100}, TextAnchor::MiddleCenter);
  t.font = "fonts/NoSuchFont.ttf";
  EXPECT_TRUE(Quads().empty());
  // The second build asks again for a font that has already failed, and must give the same empty
  // result.
  EXPECT_TRUE(Quads().empty());
}

TEST_F(TextLayout, CharactersOutsideTheAtlasShowAsQuestionMarks) {
  const FontAtlas* atlas = GetFontAtlas(ContentPath(Text::kDefaultFont), 32);
  ASSERT_NE(atlas, nullptr);
  // "é" (Latin-1) has its own glyph; "→" (U+2192) falls back to "?".
  EXPECT_NE(MeasureTextWidth(*atlas, "\xC3\xA9"), MeasureTextWidth(*atlas, "?"));
  // The arrow is three bytes in UTF-8 but measures as one question mark, so the text is decoded
  // into characters before it is measured.
  EXPECT_EQ(MeasureTextWidth(*atlas, "\xE2\x86\x92"), MeasureTextWidth(*atlas, "?"));
  EXPECT_GT(LineHeight(*atlas), 32.0f);
}

TEST_F(TextLayout, AtlasesAreOneChannelAndKeepNoPixelsUntilARendererAsks) {
  Text& t = MakeText("Kestrune", {400, 100}, TextAnchor::MiddleCenter, 40);
  std::vector<OverlayQuad> quads = Quads();
  ASSERT_FALSE(quads.empty());  // laid out from the metrics alone
  const TextureImage* image = textures::Get(quads[0].texture);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->channels, 1);
  EXPECT_TRUE(image->pixels.empty());
  // The image carries a function that can produce its pixels, which is why the pixel vector itself
  // may stay empty.
  ASSERT_TRUE(image->make);
  // Made on demand, the pixels are the glyphs' coverage: some cover, most of the atlas is empty.
  std::vector<uint8_t> pixels = textures::PixelsOf(*image);
  // One channel means one byte per texel, so the byte count is simply width times height.
  ASSERT_EQ(pixels.size(), size_t(image->width) * size_t(image->height));
  size_t covered =
      size_t(std::count_if(pixels.begin(), pixels.end(), [](uint8_t c) { return c > 0; }));
  EXPECT_GT(covered, 0u);
  EXPECT_LT(covered, pixels.size() / 2);
  // Each glyph quad samples covered texels: the 'K' quad's rect holds coverage.
  const OverlayQuad& k = quads[0];
  // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives texels: 0.25 of a
  // width of 512 would be column 128.
  int x0 = int(k.uvMin.x * image->width), x1 = int(k.uvMax.x * image->width);
  int y0 = int(k.uvMin.y * image->height), y1 = int(k.uvMax.y * image->height);
  int inK = 0;
  // Counts texels that are more than half covered, which leaves out the faint edges of the letter.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) inK += pixels[size_t(y) * image->width + x] > 128;
  EXPECT_GT(inK, 20);
  // Looked up afresh, to show that making the pixels above did not store them in the image.
  EXPECT_TRUE(textures::Get(quads[0].texture)->pixels.empty());  // still none kept
  (void)t;
}

}  // namespace
}  // namespace engine::ui
