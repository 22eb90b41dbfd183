#pragma once
// Shared by the device tests: a temporary folder and a capture of the engine log.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine::testing_util {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrune-device-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every line the engine logs at `from` or above while it lives.
class LogCapture {
 public:
  explicit LogCapture(LogLevel from = LogLevel::Debug) : oldLevel_(GetLogLevel()) {
    SetLogLevel(from);
    SetLogToStderr(false);
    SetLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() {
    SetLogSink({});
    SetLogToStderr(true);
    SetLogLevel(oldLevel_);
  }
  std::vector<std::string> lines;

 private:
  LogLevel oldLevel_;
};

}  // namespace engine::testing_util
