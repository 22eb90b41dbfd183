// The level tool writes every level, build.json, the worlds' materials and the data assets from
// tools/levels/campaign.toml. A campaign change without regenerated content (or a generator
// that is not deterministic) shows up here: what the tool writes today must match content/
// byte for byte, and no level scene may be left over from a longer campaign.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GeneratedLevels, CommittedScenesAreWhatTheCampaignMakes) {
#ifndef KESTRUNE_PYTHON
  GTEST_SKIP() << "no Python 3 interpreter was found at configure time";
#else
  const fs::path source = KESTRUNE_SOURCE_DIR;
  const fs::path out =
      fs::temp_directory_path() / ("kestrune_levels_check_" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = std::string("\"") + KESTRUNE_PYTHON + "\" \"" +
                              (source / "tools/levels/make_levels.py").string() + "\" \"" +
                              out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const fs::path committed = source / "content";
  const std::string fix = ": run tools/levels/make_levels.py content";
  int written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    ++written;
    const fs::path rel = fs::relative(entry.path(), out);
    const fs::path mine = committed / rel;
    ASSERT_TRUE(fs::exists(mine)) << mine << " is missing" << fix;
    EXPECT_TRUE(Read(entry.path()) == Read(mine))
        << mine << " differs from the tool's output" << fix;
  }
  EXPECT_GT(written, 20);
  for (const auto& entry : fs::directory_iterator(committed / "scenes"))
    EXPECT_TRUE(fs::exists(out / "scenes" / entry.path().filename()))
        << entry.path() << " is in no level of the campaign" << fix;
  fs::remove_all(out);
#endif
}

}  // namespace
