// The game's command line on inputs that are not ours: a save path that names a FIFO, a folder,
// a document or another program's database; an input script or a content file that is a FIFO;
// a damaged font or one outside the content folder. Each is refused with its exit status and
// left as it was, and nothing waits for a writer.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiny_font.h"

namespace {
namespace fs = std::filesystem;
using kestrune::testing::TinyFont;

// Gives each test its own temporary folder with a small content folder that passes the check.
// Tests damage one thing in it, run the real program through the shell, and judge it by exit
// status and by what it wrote to stderr.
class KestruneBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Ok());
    WriteContent(TinyFont().Build(), "fonts/tiny.ttf");
  }

  // A content folder whose one scene shows a text in `font`, with the font file written.
  void WriteContent(const TinyFont::Bytes& fontBytes, const std::string& font) {
    // Starting from nothing lets a test call this again for its next case: a FIFO, an extra level
    // or a changed build.json from the case before does not carry over.
    fs::remove_all(content_);
    fs::create_directories(content_ / "scenes");
    fs::create_directories(content_ / "fonts");
    Write(content_ / "build.json", R"({ "scenes": ["scenes/start.json", "scenes/level1.json"] })");
    // `font` goes into the JSON text as it is, so it must hold no quotes or backslashes.
    Write(content_ / "scenes/start.json",
          R"({ "name": "Start", "objects": [ { "name": "Label", "components": [ { "type": "Text",
               "fields": { "text": "AB", "font": ")" +
              font + R"(", "fontSize": 20 } } ] },
             { "name": "Loader", "components": [ { "type": "SceneLoader" } ] } ] })");
    Write(content_ / "scenes/level1.json", R"({ "name": "Level 1", "objects": [] })");
    // The game's own settings and rules: the check refuses a folder without its tags and payouts.
    fs::create_directories(content_ / "data");
    fs::copy_file(KESTRUNE_SOURCE_DIR "/content/project.json", content_ / "project.json");
    fs::copy_file(KESTRUNE_SOURCE_DIR "/content/data/rules.json", content_ / "data/rules.json");
    // With empty bytes the scene still names the font but no file is written, which leaves the
    // caller to put something else at that path or to point outside the folder.
    if (!fontBytes.empty()) Write(content_ / font, std::string(fontBytes.begin(), fontBytes.end()));
  }
  // The stream is a temporary, so the file is flushed and closed before the function returns and
  // the program started next reads all of it. Opening a FIFO here would wait for a reader, so
  // tests write only to ordinary paths.
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  /// Runs kestrune with `args`; its exit status (124 when it had to be stopped).
  int Run(const std::string& args) {
    // `timeout` turns a hang into status 124, and stdin is /dev/null so that nothing can wait for
    // the terminal. Both output files are truncated by each run, so Err() speaks of the latest run
    // only.
    const std::string command = "timeout 60 \"" KESTRUNE_BINARY "\" " + args + " >\"" +
                                (dir_ / "out").string() + "\" 2>\"" + (dir_ / "err").string() +
                                "\" </dev/null";
    // std::system returns a wait status, not the exit status: on Linux an exit with 2 arrives as
    // 512 and has to be unpacked. A command ended by a signal gives -1, which no test expects.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const { return Read(dir_ / "err"); }
  std::string Game() const {
    return "--headless --frames 3 --content \"" + content_.string() + "\"";
  }

  // The order of these three matters: members are initialised as declared, and each path is built
  // from the one before it.
  kestrune::testing::TempFolder folder_{"kestrune-binary"};
  const fs::path dir_ = folder_.Path();
  const fs::path content_ = dir_ / "content";
};

// Two commands are run on four paths, eight runs in all, because the game and `notifications` both
// take --save and must refuse alike.
TEST_F(KestruneBinary, SavePathsThatAreNotOurStoresAreRefusedUntouched) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  const fs::path fifo = dir_ / "fifo", folder = dir_ / "folder", text = dir_ / "notes.txt",
                 foreign = dir_ / "scores.db";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  Write(text, "my notes\n");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE scores (name TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Read after the database is closed, so the later comparison is with the finished file and shows
  // a change of even one byte.
  const std::string foreignBytes = Read(foreign);
  for (const fs::path& path : {fifo, folder, text, foreign}) {
    SCOPED_TRACE(path.filename().string());
    for (const std::string& command : {Game(), std::string("notifications")}) {
      EXPECT_EQ(Run(command + " --save \"" + path.string() + "\""), 2);
      const std::string err = Err();
      EXPECT_NE(err.find("--save " + path.string() + ": not "), std::string::npos) << err;
      // One newline means one line of explanation, with no further errors following the refusal.
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // A refused file must not be set aside under a new name either; it belongs to someone else.
    fs::path aside = path;
    aside += ".corrupt-1";
    EXPECT_FALSE(fs::exists(aside));
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Read(text), "my notes\n");
  EXPECT_EQ(Read(foreign), foreignBytes);
  // A new path becomes a store, which the next run opens.
  EXPECT_EQ(Run(Game() + " --save \"" + (dir_ / "save.db").string() + "\""), 0) << Err();
  EXPECT_EQ(Run(Game() + " --save \"" + (dir_ / "save.db").string() + "\""), 0) << Err();
}

// No process ever opens these FIFOs for writing, so a plain blocking open would hang until
// `timeout` ends it, and the status would be 124 instead of the 2 or 1 expected here.
TEST_F(KestruneBinary, FifosAsTheInputScriptOrAContentFileAreRefusedWithoutWaiting) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  const std::string save = " --save \"" + (dir_ / "save.db").string() + "\"";
  ASSERT_EQ(mkfifo((dir_ / "input.json").c_str(), 0600), 0);
  // A bad argument exits with 2, while refused content, further down, exits with 1.
  EXPECT_EQ(Run(Game() + save + " --input \"" + (dir_ / "input.json").string() + "\""), 2);
  EXPECT_NE(Err().find("FIFO"), std::string::npos) << Err();

  // mkfifo fails on a path that exists, so the regular file has to go first.
  fs::remove(content_ / "build.json");
  ASSERT_EQ(mkfifo((content_ / "build.json").c_str(), 0600), 0);
  EXPECT_EQ(Run("check --content \"" + content_.string() + "\""), 1);
  EXPECT_NE(Err().find("build.json"), std::string::npos) << Err();
  EXPECT_EQ(Run(Game() + save), 1);

  fs::remove(content_ / "fonts/tiny.ttf");
  // Rebuilding the folder also brings back a regular build.json, so the next refusal can only come
  // from the font.
  WriteContent({}, "fonts/fifo.ttf");
  ASSERT_EQ(mkfifo((content_ / "fonts/fifo.ttf").c_str(), 0600), 0);
  EXPECT_EQ(Run("check --content \"" + content_.string() + "\""), 1);
  EXPECT_NE(Err().find("fonts/fifo.ttf"), std::string::npos) << Err();
}

// A font refused at load gave a level with no text at all, and exit status 0.
TEST_F(KestruneBinary, AFontTheGameCannotDrawRefusesTheContentForTheCheckAndTheGame) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  const std::string save = " --save \"" + (dir_ / "save.db").string() + "\"";
  // The untouched folder passes both commands first, so the refusals below are due to what each
  // case changes.
  EXPECT_EQ(Run("check --content \"" + content_.string() + "\""), 0) << Err();
  EXPECT_EQ(Run(Game() + save), 0) << Err();
  TinyFont cycle;
  // Glyph 2 is composed of glyph 3 and glyph 3 of glyph 2, so following the parts never reaches an
  // outline.
  cycle.glyphs[2] = TinyFont::Composite({{3, 0}});
  cycle.glyphs[3] = TinyFont::Composite({{2, 0}});
  const struct {
    const char* name;
    TinyFont::Bytes bytes;
    std::string font;
    const char* said;
  } cases[] = {
      {"composite glyphs made of each other", cycle.Build(), "fonts/tiny.ttf",
       "composite glyphs made of each other"},
      {"a font outside the content folder", {}, "../tiny.ttf", "inside the content folder"},
      {"a font by absolute path", {}, (dir_ / "tiny.ttf").string(), "inside the content folder"},
  };
  const TinyFont::Bytes good = TinyFont().Build();
  // A good font lies just outside the content folder, where both `../tiny.ttf` and the absolute
  // path lead. Those cases are therefore refused for the place of the file, not because it is
  // missing or damaged.
  Write(dir_ / "tiny.ttf", std::string(good.begin(), good.end()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteContent(c.bytes, c.font);
    EXPECT_EQ(Run("check --content \"" + content_.string() + "\""), 1);
    EXPECT_NE(Err().find(c.said), std::string::npos) << Err();
    EXPECT_EQ(Run(Game() + save), 1);
    EXPECT_NE(Err().find("content refused"), std::string::npos) << Err();
  }
}

// Both passed the check and then could not be played.
TEST_F(KestruneBinary, ABuildOutOfOrderOrAStartSceneWithoutItsLoaderIsRefused) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  const std::string save = " --save \"" + (dir_ / "save.db").string() + "\"";
  const struct {
    const char* name;
    const char* build;
    const char* start;
    const char* said;
  } cases[] = {
      {"levels in the wrong order",
       R"({ "scenes": ["scenes/start.json", "scenes/level2.json", "scenes/level1.json"] })",
       nullptr, "level 1 at build index 1"},
      {"a start scene without its loader", nullptr,
       R"({ "name": "Start", "objects": [ { "name": "Label" } ] })", "the level loader"},
  };
  // A null `build` or `start` keeps the good file that WriteContent has just made, so each case
  // differs in one file. In the first, level 2 sits at build index 1, where level 1 is expected.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteContent(TinyFont().Build(), "fonts/tiny.ttf");
    Write(content_ / "scenes/level2.json", R"({ "name": "Level 2", "objects": [] })");
    if (c.build) Write(content_ / "build.json", c.build);
    if (c.start) Write(content_ / "scenes/start.json", c.start);
    EXPECT_EQ(Run("check --content \"" + content_.string() + "\""), 1);
    EXPECT_NE(Err().find(c.said), std::string::npos) << Err();
    // Unlike the font cases, the game's own message must contain the same reason as the check's.
    EXPECT_EQ(Run(Game() + save), 1);
    EXPECT_NE(Err().find(c.said), std::string::npos) << Err();
  }
}

}  // namespace
