#pragma once
// Collects the engine log while it lives, and keeps stderr quiet; restores both after.

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace kestrune::testing {

class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool quiet = true) {
    engine::SetLogSink([this](engine::LogLevel level, const std::string& text) {
      lines_.push_back({level, text});
    });
    if (quiet) engine::SetLogToStderr(false);
  }
  ~LogCapture() {
    engine::SetLogSink(nullptr);
    engine::SetLogToStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  /// Lines at `level` or above.
  int Count(engine::LogLevel level) const {
    int n = 0;
    for (const Line& l : lines_) n += l.level >= level;
    return n;
  }
  /// Lines that contain `text`, at any level.
  int Containing(const std::string& text) const {
    int n = 0;
    for (const Line& l : lines_) n += l.text.find(text) != std::string::npos;
    return n;
  }

 private:
  std::vector<Line> lines_;
};

}  // namespace kestrune::testing
