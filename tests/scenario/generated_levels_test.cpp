// The level tool writes every level, build.json, the worlds' materials and the data assets from
// tools/levels/campaign.toml. A campaign change without regenerated content (or a generator
// that is not deterministic) shows up here: what the tool writes today must match content/
// byte for byte, and no level scene may be left over from a longer campaign. A campaign with a
// typing mistake is refused, naming the level, instead of quietly losing a part of it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/processes.h"

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] fs::path FreshFolder(const std::string& what) {
  const fs::path out =
      fs::temp_directory_path() / ("kestrune_levels_" + what + "_" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

[[maybe_unused]] std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GeneratedLevels, CommittedScenesAreWhatTheCampaignMakes) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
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

#ifdef KESTRUNE_PYTHON
// One world and one level, valid as they stand; each case breaks one line of the level.
constexpr const char* kWorld = R"([[world]]
id = "w"
title = "W"
nameColour = [1, 1, 1]
music = "audio/music_world1.wav"
sky = { top = [0, 0, 1], horizon = [1, 1, 1], bottom = [0, 0, 0] }
fog = { start = 30, end = 120 }
sun = { color = [1, 1, 1], intensity = 1, ambientSky = [0.5, 0.5, 0.5], ambientGround = [0.2, 0.2, 0.2] }
ground = ""
props = {}
scenery = { style = "trees", colour = [0.4, 0.3, 0.2], accent = [0.3, 0.6, 0.3] }
)";

struct BrokenCampaign {
  const char* name;
  const char* level;  // the [[level]] table
  const char* said;   // part of the refusal
};

TEST(GeneratedLevels, ACampaignWithAMistakeIsRefusedNamingTheLevel) {
  const char* good =
      "name = \"One\"\nkind = \"ordinary\"\nworld = \"w\"\nhero = [0, 0]\n"
      "platforms = [[-5, 5, 0]]\nenemies = [[2, 0]]\n";
  const BrokenCampaign cases[] = {
      {"valid", good, ""},
      {"a misspelt key",
       "name = \"One\"\nkind = \"ordinary\"\nworld = \"w\"\nhero = [0, 0]\n"
       "prop = [[\"crate\", 1, 0.5]]\n",
       "level 1 (One): unknown keys ['prop']"},
      {"an unknown kind", "name = \"One\"\nkind = \"secret\"\nworld = \"w\"\nhero = [0, 0]\n",
       "level 1 (One): kind 'secret'"},
      {"an unknown world", "name = \"One\"\nkind = \"ordinary\"\nworld = \"x\"\nhero = [0, 0]\n",
       "level 1 (One): no world 'x'"},
      {"no hero", "name = \"One\"\nkind = \"ordinary\"\nworld = \"w\"\n",
       "level 1 (One): missing ['hero']"},
      {"a bonus level without its clock",
       "name = \"One\"\nkind = \"bonus\"\nworld = \"w\"\nhero = [0, 0]\nchests = [[1, 0]]\n",
       "a bonus level needs 'timeLimit'"},
  };
  for (const BrokenCampaign& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshFolder("broken");
    std::ofstream(dir / "campaign.toml") << kWorld << "\n[[level]]\n" << c.level;
    const std::string command =
        std::string("\"") + KESTRUNE_PYTHON + "\" \"" + KESTRUNE_SOURCE_DIR +
        "/tools/levels/make_levels.py\" --campaign \"" + (dir / "campaign.toml").string() +
        "\" \"" + (dir / "out").string() + "\" > /dev/null 2> \"" + (dir / "said.txt").string() +
        "\"";
    const int status = std::system(command.c_str());
    const std::string said = Read(dir / "said.txt");
    if (*c.said == 0) {
      EXPECT_EQ(status, 0) << said;
      EXPECT_TRUE(fs::exists(dir / "out" / "scenes" / "level1.json"));
    } else {
      EXPECT_NE(status, 0);
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
      EXPECT_FALSE(fs::exists(dir / "out" / "scenes" / "level1.json")) << "nothing is written";
    }
    fs::remove_all(dir);
  }
}
#endif

}  // namespace
