// docs/rules.md is printed from the rules file; a rules change without the page printed again
// shows up here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string Read(const fs::path& path) {  // unused where there is no Python
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GeneratedDocs, TheRulesPageIsWhatTheRulesFileSays) {
#ifndef KESTRUNE_PYTHON
  GTEST_SKIP() << "no Python 3 interpreter was found at configure time";
#else
  const fs::path source = KESTRUNE_SOURCE_DIR;
  const fs::path out =
      fs::temp_directory_path() / ("kestrune_rules_page_" + std::to_string(::getpid()) + ".md");
  const std::string command = std::string("\"") + KESTRUNE_PYTHON + "\" \"" +
                              (source / "tools/levels/rules_table.py").string() + "\" \"" +
                              out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(Read(out) == Read(source / "docs/rules.md"))
      << "docs/rules.md differs from content/data/rules.json: run tools/levels/rules_table.py "
         "docs/rules.md";
  fs::remove(out);
#endif
}

}  // namespace
