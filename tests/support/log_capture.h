#pragma once
// Collects every line the engine logs at `from` or above while it lives, with stderr quiet;
// restores the level, the sink and stderr after.

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace kestrune::testing {

class LogCapture {
 public:
  explicit LogCapture(engine::LogLevel from = engine::LogLevel::Debug)
      : oldLevel_(engine::GetLogLevel()) {
    engine::SetLogLevel(from);
    engine::SetLogToStderr(false);
    engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
      lines.push_back(line);
      levels.push_back(level);
    });
  }
  ~LogCapture() {
    engine::SetLogSink({});
    engine::SetLogToStderr(true);
    engine::SetLogLevel(oldLevel_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Lines that contain `text`.
  int Containing(const std::string& text) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }

  std::vector<std::string> lines;
  std::vector<engine::LogLevel> levels;

 private:
  engine::LogLevel oldLevel_;
};

}  // namespace kestrune::testing
