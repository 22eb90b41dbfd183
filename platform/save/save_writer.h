#pragma once
// Writes to the save store off the frame: the main thread hands over entries and goes on; a
// worker thread with its own connection to the store file writes everything handed over since
// its last write as one batch, in one transaction (a kill leaves the old or the new state).
// A store that lives in memory has no file to share, so its writes happen at once instead; so
// do all writes where there are no threads (the browser), each handed on to lasting storage.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace engine {

class SaveWriter {
 public:
  /// Writes go to `store`'s file; `store` itself is only written when it has no file.
  explicit SaveWriter(SaveStore& store);
  /// Waits for every entry handed over to be written.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  /// Hands entries over; returns at once. A key handed over twice before it is written is
  /// written once, with the later value.
  void Write(std::vector<SaveEntry> entries);
  /// Waits until everything handed over so far is committed (before a write on the main
  /// connection that must come after it). Logs what the worker had to say.
  void Flush();
  /// Batches committed so far (tests and benchmarks).
  int64_t BatchesWritten() const;

 private:
  void Run();
  void DeliverLog();

  SaveStore& store_;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<SaveEntry> pending_;
  bool writing_ = false;
  bool stopping_ = false;
  int64_t batches_ = 0;
  std::vector<std::pair<LogLevel, std::string>> lines_;  // logged on the worker
  std::thread worker_;
};

}  // namespace engine
