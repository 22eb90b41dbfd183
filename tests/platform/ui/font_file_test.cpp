// Damaged font files: an empty or cut-short font overflowed the rasteriser's buffer. They are
// refused with a line that names the file, and no length of cut makes the game read past it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/running_context.h"
#include "platform/ui/font.h"
#include "platform/ui/font_file_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiny_font.h"

namespace engine::ui {
namespace {
namespace fs = std::filesystem;

// Returns the whole file byte for byte: istreambuf_iterator does not skip whitespace as
// istream_iterator would. An unreadable file gives an empty vector, not an error.
std::vector<unsigned char> ShippedFont() {
  std::ifstream in(std::string(KESTRUNE_SOURCE_DIR) + "/content/fonts/DejaVuSans.ttf",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFiles, TheShippedFontsPassTheCheck) {
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::ifstream in(std::string(KESTRUNE_SOURCE_DIR) + "/content/fonts/" + name, std::ios::binary);
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    std::string problem;
    EXPECT_TRUE(CheckTrueTypeFile(data, problem)) << name << ": " << problem;
  }
}

TEST(FontFiles, EveryCutOfAFontIsRefusedByTheCheck) {
  const std::vector<unsigned char> font = ShippedFont();
  // Also stops the test when the font could not be read: with size 0, the size() - 1 below would
  // wrap round to a huge number.
  ASSERT_GT(font.size(), 100000u);
  // Short cuts byte by byte (the headers), then every few hundred bytes through the tables.
  std::vector<std::size_t> cuts;
  for (std::size_t n = 0; n < 600; ++n) cuts.push_back(n);
  for (std::size_t n = 600; n < font.size(); n += 331) cuts.push_back(n);
  // The smallest cut, one byte short. The stride of 331 would hit it only by chance.
  cuts.push_back(font.size() - 1);
  for (std::size_t n : cuts) {
    std::string problem;
    EXPECT_FALSE(CheckTrueTypeFile(std::span(font.data(), n), problem)) << n << " bytes";
    EXPECT_FALSE(problem.empty());
  }
}

TEST(FontFiles, TheGameRefusesAnEmptyOrCutFontWithOneLine) {
  EngineContext context;  // the baked fonts go with it
  RunningContext running(context);
  const kestrune::testing::TempFolder dir("kestrune-font");
  ASSERT_TRUE(dir.Ok());
  const std::vector<unsigned char> font = ShippedFont();
  const struct {
    const char* name;
    std::size_t size;
  } cases[] = {{"empty.ttf", 0}, {"header.ttf", 12}, {"half.ttf", font.size() / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.File(c.name);
    // The temporary stream is closed at the end of this statement, so the file is fully written
    // before GetFontAtlas opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(c.size));
    kestrune::testing::LogCapture log(LogLevel::Warn);
    EXPECT_EQ(GetFontAtlas(file.string(), 32), nullptr);
    // A second size of the same file: refused again, but the log must not grow, so the warning
    // goes by file and not by file and size.
    EXPECT_EQ(GetFontAtlas(file.string(), 20), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << "said once per file";
    EXPECT_NE(log.lines[0].find(file.string() + "' is refused"), std::string::npos) << log.lines[0];
  }
}

// Fonts that passed the check and then crashed the rasteriser: it read them otherwise.
TEST(FontFiles, DamageTheRasteriserWouldReadPastIsRefused) {
  using kestrune::testing::TinyFont;
  using Edit = void (*)(TinyFont&);
  // Each edit breaks one thing in a small valid font. Some edits reach tables by position, with
  // cmap at 0, so a change of TinyFont's table order has to be carried over here.
  const struct {
    const char* name;
    Edit edit;
    const char* problem;
  } cases[] = {
      {"two composite glyphs made of each other",
       [](TinyFont& f) {
         // Glyph 2 is built from 3 and 3 from 2, so expanding either would not end.
         f.glyphs[2] = TinyFont::Composite({{3, 0}});
         f.glyphs[3] = TinyFont::Composite({{2, 0}});
       },
       "composite glyphs made of each other"},
      {"a table twice, the first one short",
       [](TinyFont& f) {
         // Put in front of the good loca table, so that a search taking the first match gets these
         // 4 bytes.
         f.tables.insert(f.tables.begin(), {"loca", {0, 0, 0, 0}});
       },
       "the loca table is cut short"},
      {"a last contour of one point off the curve",
       [](TinyFont& f) {
         // The contours end at points 2 and 3, so the second one consists of point 3 alone, and
         // its false marks it as off the curve.
         f.glyphs[3] = TinyFont::Simple(
             {2, 3}, {{true, {100, 0}}, {true, {300, 600}}, {true, {500, 0}}, {false, {300, 300}}});
       },
       "one point off the curve"},
      {"contours that end out of order",
       [](TinyFont& f) {
         f.glyphs[1] =
             TinyFont::Simple({2, 1}, {{true, {100, 0}}, {true, {500, 0}}, {true, {500, 600}}});
       },
       "out of order"},
      {"a part placed by matching points",
       [](TinyFont& f) {
         f.glyphs[2] = TinyFont::Composite({{1, 0}});
         // A glyph header is 10 bytes and the flags are big-endian, so 10 + 1 is their low byte.
         f.glyphs[2][10 + 1] = 0x1;  // flags without "arguments are offsets"
       },
       "matching points"},
      {"a character mapped to a glyph the font lacks",
       [](TinyFont& f) {
         TinyFont::Bytes& cmap = f.tables[0].second;
         // The character code plus idDelta gives the glyph, so with 9 'A' (65) asks for glyph 74.
         cmap[12 + 24] = 0, cmap[12 + 25] = 9;  // idDelta of 'A'..'C' past the glyph count
       },
       "a glyph the font lacks"},
      {"kerning pairs past the table", [](TinyFont& f) { f.tables[5].second[11] = 200; },
       "the kern table's pairs lie past it"},
  };
  {
    // The unedited font has to pass, or the refusals below would prove nothing about the edits.
    std::string problem;
    EXPECT_TRUE(CheckTrueTypeFile(TinyFont().Build(), problem)) << problem;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TinyFont font;
    c.edit(font);
    std::string problem;
    EXPECT_FALSE(CheckTrueTypeFile(font.Build(), problem));
    // Matching the reason keeps a case from passing because some other check refused the font
    // first.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(FontFiles, ATinyFontBakesAndKerns) {
  EngineContext context;  // the baked fonts go with it
  RunningContext running(context);
  const kestrune::testing::TempFolder dir("kestrune-font");
  ASSERT_TRUE(dir.Ok());
  const auto bytes = kestrune::testing::TinyFont().Build();
  std::ofstream(dir.File("tiny.ttf"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const FontAtlas* atlas = GetFontAtlas(dir.File("tiny.ttf"), 20);
  ASSERT_NE(atlas, nullptr);
  // 600 units at 20 px per 1000; "AB" is kerned 50 units closer.
  EXPECT_NEAR(MeasureTextWidth(*atlas, "A"), 12.0f, 0.5f);
  // Two advances of 12 less 50 * 20 / 1000 = 1. The tolerance of 0.5 is small enough that an
  // unkerned 24 fails.
  EXPECT_NEAR(MeasureTextWidth(*atlas, "AB"), 23.0f, 0.5f);
}

}  // namespace
}  // namespace engine::ui
