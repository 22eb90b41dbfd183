/*
 * Drops lines below a global level, then passes the rest to the calling thread's sink if one is
 * set, otherwise to stderr and the global sink.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel gLevel = LogLevel::Info;
LogSink gSink;
bool gToStderr = true;
thread_local LogSink tThreadSink;
}  // namespace

void SetLogLevel(LogLevel level) { gLevel = level; }
LogLevel GetLogLevel() { return gLevel; }
void SetLogSink(LogSink sink) { gSink = std::move(sink); }
void SetLogToStderr(bool on) { gToStderr = on; }
void SetThreadLogSink(LogSink sink) { tThreadSink = std::move(sink); }

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
  // Compares with the names Log prints, so parsing and printing agree. Matching is case-sensitive,
  // and `out` is untouched on failure.
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error}) {
    if (text == LogLevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void Log(LogLevel level, std::string_view text) {
  if (level < gLevel) return;
  std::string line(text);
  // Returns early, so a captured line is not also printed here.
  if (tThreadSink) {
    tThreadSink(level, line);
    return;
  }
  if (gToStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
  if (gSink) gSink(level, line);
}

}  // namespace engine
