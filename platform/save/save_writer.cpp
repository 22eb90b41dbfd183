/*
 * Saves entries on a worker thread that opens its own store, or straight through the caller's
 * store when there is no worker. Write merges entries into a pending list, Run commits the whole
 * list with one SaveAll, and Flush waits for both to finish. Lines the worker logs are queued for
 * the calling thread to deliver.
 */
#include "platform/save/save_writer.h"

#include <optional>

#include "platform/save/persist.h"

namespace engine {

SaveWriter::SaveWriter(SaveStore& store) : store_(store), file_(store.File()) {
  // An in-memory store has an empty path, so a second connection could not reach its data.
  if (!file_.empty() && kSaveThreads) worker_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
  Flush();
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  DeliverLog();
}

void SaveWriter::Write(std::vector<SaveEntry> entries) {
  if (entries.empty()) return;
  if (!worker_.joinable()) {
    if (store_.SaveAll(entries)) ++batches_;
    PersistSaves();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    for (SaveEntry& e : entries) {
      bool replaced = false;
      // With a=1, b=2 pending, writing a=3 leaves a=3, b=2: one entry per key, the latest value.
      for (SaveEntry& p : pending_)
        if (p.key == e.key) {
          p.value = std::move(e.value);
          replaced = true;
        }
      if (!replaced) pending_.push_back(std::move(e));
    }
  }
  wake_.notify_one();
  DeliverLog();
}

void SaveWriter::Flush() {
  if (worker_.joinable()) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_.empty() && !writing_; });
  }
  DeliverLog();
}

int64_t SaveWriter::BatchesWritten() const {
  std::lock_guard lock(mutex_);
  return batches_;
}

void SaveWriter::DeliverLog() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(lines_);
  }
  for (const auto& [level, line] : lines) Log(level, line);
}

void SaveWriter::Run() {
  // The sink locks mutex_, so Open and SaveAll must run with it released.
  SetThreadLogSink([this](LogLevel level, const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, line);
  });
  // Opened here, so the check of the file costs the frame nothing either.
  std::optional<SaveStore> own;
  for (;;) {
    std::vector<SaveEntry> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (pending_.empty()) break;  // stopping, nothing left
      batch.swap(pending_);
      // Set under the same lock as the swap, or Flush could return while this batch is unwritten.
      writing_ = true;
    }
    if (!own) own.emplace(SaveStore::Open(file_).store);
    bool ok = own->SaveAll(batch);
    {
      std::lock_guard lock(mutex_);
      writing_ = false;
      if (ok) ++batches_;
    }
    done_.notify_all();
  }
  SetThreadLogSink({});
}

}  // namespace engine
