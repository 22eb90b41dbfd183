// Files from outside the program: only regular files are read, within their limit, and
// opening one never waits; text quoted from them is printable and short.

#include "platform/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/printable.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

TEST(ReadRegularFile, ReadsRegularFilesWithinTheLimitAndRefusesTheRestByKind) {
  KESTRUNE_SKIP_WITHOUT_SPECIAL_FILES();
  kestrune::testing::TempFolder folder("kestrune-read");
  ASSERT_TRUE(folder.Ok());
  const fs::path dir = folder.Path();
  std::ofstream(dir / "ten.txt") << "0123456789";
  std::ofstream(dir / "empty.txt");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: a blocking open waits
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "ten.txt", dir / "link.txt");
  const struct {
    const char* name;
    std::size_t limit;
    const char* bytes;  // nullptr: refused
    const char* why;
  } cases[] = {
      {"ten.txt", 10, "0123456789", ""},
      {"link.txt", 10, "0123456789", ""},
      {"empty.txt", 10, "", ""},
      {"ten.txt", 9, nullptr, "is larger than 9 bytes"},
      {"fifo", 10, nullptr, "is a FIFO, not a regular file"},
      {"folder", 10, nullptr, "is a folder, not a regular file"},
      {"missing", 10, nullptr, "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
    std::string bytes = "left over", why;
    const bool read = ReadRegularFile(dir / c.name, c.limit, bytes, why);
    EXPECT_EQ(read, c.bytes != nullptr) << why;
    EXPECT_EQ(bytes, c.bytes ? c.bytes : "");
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(IsRegularFile(dir / c.name, why), c.bytes != nullptr || c.limit < 10);
  }
}

TEST(PrintableExcerpt, EscapesWhatIsNotPrintableAsciiAndCutsLongText) {
  EXPECT_EQ(PrintableExcerpt("fonts/a.ttf"), "fonts/a.ttf");
  EXPECT_EQ(PrintableExcerpt("a\xff\xfe\n\x7f"), "a\\xff\\xfe\\x0a\\x7f");
  EXPECT_EQ(PrintableExcerpt(std::string(100, 'x'), 10), "xxxxxxxxxx...");
  // An escape is never cut in half.
  EXPECT_EQ(PrintableExcerpt("abcdefgh\xff", 10), "abcdefgh...");
  EXPECT_EQ(PrintableExcerpt(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
}  // namespace engine
