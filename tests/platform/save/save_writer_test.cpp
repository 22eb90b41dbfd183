// The background writer: what is handed over reaches the file in batches of one transaction,
// in order with the main connection's own writes, and a kill in the middle of a batch leaves
// either all of it or none.

#include "platform/save/save_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/platform/save/killed_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class SaveWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Ok()); }
  kestrune::testing::TempFolder folder_{"kestrune-writer"};
  const fs::path dir_ = folder_.Path();
  const fs::path file_ = dir_ / "save.db";
};

TEST_F(SaveWriterTest, HandedOverEntriesReachTheFileInOrderWithTheMainConnection) {
  SaveStore store = SaveStore::Open(file_).store;
  ASSERT_TRUE(store.SaveInt("CurrentLevel", 1));
  {
    SaveWriter writer(store);
    writer.Write({{"CurrentLevel", 2}, {"coins", 10}});
    writer.Write({{"CurrentLevel", 3}});  // the later value wins, whatever the batching
    writer.Flush();
    EXPECT_EQ(store.LoadInt("CurrentLevel", 0), 3) << "the main connection sees the commit";
    EXPECT_EQ(store.LoadInt("coins", 0), 10);
    EXPECT_GE(writer.BatchesWritten(), 1);
    EXPECT_LE(writer.BatchesWritten(), 2);
    // A main-connection write after a flush comes after everything handed over before it.
    writer.Write({{"coins", 20}});
    writer.Flush();
    ASSERT_TRUE(store.SaveInt("coins", 30));
    writer.Write({{"rank", 4}});
  }  // the writer's end waits for the last batch
  SaveStore reopened = SaveStore::Open(file_).store;
  EXPECT_EQ(reopened.LoadInt("coins", 0), 30);
  EXPECT_EQ(reopened.LoadInt("rank", 0), 4);
  EXPECT_TRUE(reopened.CheckIntegrity());
}

TEST_F(SaveWriterTest, AStoreInMemoryIsWrittenAtOnce) {
  fs::path blocked = dir_ / "not-a-folder";
  { std::ofstream(blocked) << "x"; }
  SaveOpenResult opened = [&] {
    const kestrune::testing::LogCapture quiet(LogLevel::Warn);
    return SaveStore::Open(blocked / "save.db");
  }();
  ASSERT_EQ(opened.status, SaveOpenStatus::InMemory);
  SaveWriter writer(opened.store);
  writer.Write({{"CurrentLevel", 5}});
  EXPECT_EQ(opened.store.LoadInt("CurrentLevel", 0), 5);
  EXPECT_EQ(writer.BatchesWritten(), 1);
}

// Each batch holds the same number under "a" and "b" (and a large record between them, so a
// kill often lands inside the write): after a kill the file holds a matching pair.
TEST_F(SaveWriterTest, AKilledWriterLeavesWholeBatches) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  { ASSERT_TRUE(SaveStore::Open(file_).store.SaveInt("a", 0)); }
  for (int round = 0; round < 4; ++round) {
    const int seen = testing::KillWriterAfter(2 + round * 3, 200 * round, [&](const auto& flushed) {
      SaveStore store = SaveStore::Open(file_).store;
      SaveWriter writer(store);
      for (int i = 1; i < 100000; ++i) {
        writer.Write({{"a", i}, {"pad", std::string(20000, 'a' + i % 26)}, {"b", i}});
        if (i % 4 == 0) {
          writer.Flush();
          if (!flushed()) break;
        }
      }
    });
    ASSERT_EQ(seen, 2 + round * 3) << "the writer died on its own";

    SaveStore store = SaveStore::Open(file_).store;
    EXPECT_TRUE(store.CheckIntegrity());
    const int a = store.LoadInt("a", -1);
    EXPECT_EQ(store.LoadInt("b", -2), a) << "a batch was torn";
    EXPECT_GE(a, 4 * seen) << "a flushed batch was lost";
  }
}

}  // namespace
}  // namespace engine
