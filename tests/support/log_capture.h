#pragma once
// Collects every line the engine logs at `from` or above while it lives, with stderr quiet;
// restores the level, the sink and stderr after. Captures nest: while an inner one lives it
// takes the lines, and at its end the outer one takes them again (a fixture may capture for
// the whole test and a test for one call).

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace kestrune::testing {

class LogCapture {
 public:
  explicit LogCapture(engine::LogLevel from = engine::LogLevel::Debug)
      : oldLevel_(engine::GetLogLevel()), outer_(Innermost()) {
    Innermost() = this;
    engine::SetLogLevel(from);
    engine::SetLogToStderr(false);
    Listen();
  }
  ~LogCapture() {
    Innermost() = outer_;
    engine::SetLogLevel(oldLevel_);
    if (outer_) {
      outer_->Listen();
      return;
    }
    engine::SetLogSink({});
    engine::SetLogToStderr(true);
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
  static LogCapture*& Innermost() {
    static LogCapture* innermost = nullptr;
    return innermost;
  }
  void Listen() {
    engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
      lines.push_back(line);
      levels.push_back(level);
    });
  }

  engine::LogLevel oldLevel_;
  LogCapture* outer_;
};

}  // namespace kestrune::testing
