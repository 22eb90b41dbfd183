// Damaged font files: an empty or cut-short font overflowed the rasteriser's buffer. They are
// refused with a line that names the file, and no length of cut makes the game read past it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/font_file_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine::ui {
namespace {
namespace fs = std::filesystem;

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
  ASSERT_GT(font.size(), 100000u);
  // Short cuts byte by byte (the headers), then every few hundred bytes through the tables.
  std::vector<std::size_t> cuts;
  for (std::size_t n = 0; n < 600; ++n) cuts.push_back(n);
  for (std::size_t n = 600; n < font.size(); n += 331) cuts.push_back(n);
  cuts.push_back(font.size() - 1);
  for (std::size_t n : cuts) {
    std::string problem;
    EXPECT_FALSE(CheckTrueTypeFile(std::span(font.data(), n), problem)) << n << " bytes";
    EXPECT_FALSE(problem.empty());
  }
}

TEST(FontFiles, TheGameRefusesAnEmptyOrCutFontWithOneLine) {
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
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(c.size));
    kestrune::testing::LogCapture log(LogLevel::Warn);
    EXPECT_EQ(GetFontAtlas(file.string(), 32), nullptr);
    EXPECT_EQ(GetFontAtlas(file.string(), 20), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << "said once per file";
    EXPECT_NE(log.lines[0].find(file.string() + "' is refused"), std::string::npos) << log.lines[0];
  }
  ClearFontCache();
}

}  // namespace
}  // namespace engine::ui
