// The pit as the game draws it: the bottom of the screen under the blocks once showed the sky
// with a maroon band along it, which read as an empty interface bar. Now the space under the play
// falls into the world's dark. The game's binary draws the start of the first level of each world
// (--screenshot) and the test reads the picture; without a display (run under xvfb-run) it skips.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  unsigned char* pixels = nullptr;
  ~Picture() { stbi_image_free(pixels); }
  /// Mean brightness (0 to 255) of the rows `from` to `to` counted from the bottom.
  double Brightness(int from, int to) const {
    double sum = 0.0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = pixels + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
      }
    return sum / (static_cast<double>(to - from) * w);
  }
};

TEST(PitLook, TheBottomOfEveryWorldFallsIntoTheDark) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  kestrune::testing::TempFolder folder("kestrune-pit");
  ASSERT_TRUE(folder.Ok());
  // The first level of each world (docs/levels.md), on its start panel: the hero on the first
  // block, the screen's lowest rows under it. The start panel's buttons stand above them.
  for (int level : {1, 6, 11, 16, 21}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string png = folder.File("level" + std::to_string(level) + ".png");
    const std::string command = "timeout 60 \"" KESTRUNE_BINARY "\" --headless --level " +
                                std::to_string(level) + " --frames 40 --size 540x1170" +
                                " --save \"" + folder.File("save.db") + "\" --screenshot \"" + png +
                                "\" >/dev/null 2>\"" + folder.File("err") + "\" </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 1) {
      std::ifstream err(folder.File("err"));
      const std::string why{std::istreambuf_iterator<char>(err), {}};
      if (why.find("needs a display") != std::string::npos)
        GTEST_SKIP() << "no display for the offscreen picture (run under xvfb-run)";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Picture picture;
    int channels = 0;
    picture.pixels = stbi_load(png.c_str(), &picture.w, &picture.h, &channels, 4);
    ASSERT_NE(picture.pixels, nullptr);
    ASSERT_EQ(picture.h, 1170);
    // The lowest 80 rows: deep in the pit. Above them, 80 rows that are not black yet and
    // already darker than the sky was (the sky's bottom colours are 70 to 190 bright).
    const double deep = picture.Brightness(0, 80);
    const double higher = picture.Brightness(180, 260);
    EXPECT_LT(deep, 20.0) << "the pit's bottom is not dark";
    EXPECT_LT(deep, higher) << "the pit does not fade downward";
  }
}

}  // namespace
