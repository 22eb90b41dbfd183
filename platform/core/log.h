#pragma once
// Engine log: levelled lines to stderr, and to one optional sink (the headless report).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

/// Lines below this level are dropped everywhere (default Info).
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
/// Parses "error", "warn", "info" or "debug"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
const char* LogLevelName(LogLevel level);

/// Receives every line that passes the level; one sink at a time, empty to clear.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void SetLogSink(LogSink sink);
/// Silences stderr (tests that expect errors keep their output clean); the sink still runs.
void SetLogToStderr(bool on);
/// Takes the lines logged on the calling thread only, instead of stderr and the sink (a worker
/// thread hands them to the main thread, which logs them); empty to clear.
void SetThreadLogSink(LogSink sink);

void Log(LogLevel level, std::string_view text);
inline void LogDebug(std::string_view text) { Log(LogLevel::Debug, text); }
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarn(std::string_view text) { Log(LogLevel::Warn, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

}  // namespace engine
