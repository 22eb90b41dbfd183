#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace {

[[maybe_unused]] std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

#ifdef KESTRUNE_CHARGEN
// A generator change without regenerated content (or a generator that is not deterministic)
// shows up here: its output today must match content/models and the rigs in content/templates
// byte for byte.
TEST(GeneratedContent, CommittedModelsAndRigsAreWhatTheGeneratorWrites) {
  namespace fs = std::filesystem;
  const kestrune::testing::TempFolder folder("kestrune-chargen-check");
  ASSERT_TRUE(folder.Ok());
  const fs::path& out = folder.Path();
  const std::string command =
      std::string("\"") + KESTRUNE_CHARGEN + "\" \"" + out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const fs::path committed = fs::path(KESTRUNE_SOURCE_DIR) / "content";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path mine = committed / fs::relative(entry.path(), out);
    ASSERT_TRUE(fs::exists(mine)) << mine << " is missing: run kestrune_chargen content";
    EXPECT_TRUE(Read(entry.path()) == Read(mine))
        << mine << " differs from the generator's output: run kestrune_chargen content";
  }
  EXPECT_GE(files, 11);
}
#elif defined(__EMSCRIPTEN__)
TEST(GeneratedContent, CommittedModelsAreWhatTheGeneratorWrites) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
}
#endif

}  // namespace
