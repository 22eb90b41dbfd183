/*
 * Gathers analytics start-up options through a chained builder and records each service start as
 * JSON lines in a local log. The builder's setters store a value and mark the option as set; its
 * Start hands the options to the service. The desktop service turns the marked options into a
 * startup line, then a sessionStart line, and both pass through one append routine that does
 * nothing without a folder. The key reaches the log only as a short hash.
 */
#include "platform/device/analytics.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/log.h"
#include "platform/device/analytics_startup.h"
#include "platform/device/desktop_analytics.h"

namespace engine {
namespace {
using ordered = nlohmann::ordered_json;

const char* OptionName(AnalyticsOption option) {
  switch (option) {
    case AnalyticsOption::CrashReporting:
      return "crashReporting";
    case AnalyticsOption::Logging:
      return "logging";
    case AnalyticsOption::LogLevel:
      return "logLevel";
    case AnalyticsOption::Messaging:
      return "messaging";
  }
  return "unknown";
}

// Yields a JSON bool or number, so the log keeps the option's type; a value outside the enum gives
// JSON null.
ordered OptionValue(const AnalyticsOptions& o, AnalyticsOption option) {
  switch (option) {
    case AnalyticsOption::CrashReporting:
      return o.crashReporting;
    case AnalyticsOption::Logging:
      return o.logging;
    case AnalyticsOption::LogLevel:
      return o.logLevel;
    case AnalyticsOption::Messaging:
      return o.messaging;
  }
  return nullptr;
}

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Two 32-bit draws fill the high and low halves of the id, printed as 16 zero-padded hex digits
// plus the terminator.
std::string SessionId() {
  std::random_device device;
  std::uint64_t id = (std::uint64_t{device()} << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
  return text;
}

// Indent -1 keeps the object on one line, which the line-based log relies on. Invalid UTF-8 is
// replaced rather than making dump throw.
std::string Dump(const ordered& line) {
  return line.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

}  // namespace

// Keeps the first position of a repeated option: Logging(true), LogLevel(2), Logging(false) leaves
// the order logging, logLevel, with logging now false.
void AnalyticsStartup::Mark(AnalyticsOption option) {
  for (AnalyticsOption o : options_.setOrder) {
    if (o == option) return;
  }
  options_.setOrder.push_back(option);
}

AnalyticsStartup& AnalyticsStartup::CrashReporting(bool on) {
  options_.crashReporting = on;
  Mark(AnalyticsOption::CrashReporting);
  return *this;
}
AnalyticsStartup& AnalyticsStartup::Logging(bool on) {
  options_.logging = on;
  Mark(AnalyticsOption::Logging);
  return *this;
}
AnalyticsStartup& AnalyticsStartup::LogLevel(int level) {
  options_.logLevel = level;
  Mark(AnalyticsOption::LogLevel);
  return *this;
}
AnalyticsStartup& AnalyticsStartup::Messaging(bool on) {
  options_.messaging = on;
  Mark(AnalyticsOption::Messaging);
  return *this;
}

DesktopAnalytics::DesktopAnalytics(std::filesystem::path folder, std::string service)
    : folder_(std::move(folder)), service_(std::move(service)) {}

std::filesystem::path DesktopAnalytics::LogFile() const {
  return folder_.empty() ? std::filesystem::path() : folder_ / "analytics.jsonl";
}

void DesktopAnalytics::Start(const std::string& apiKey, const AnalyticsOptions& options) {
  ordered set = ordered::object();
  std::string summary;
  // Only marked options are written, so untouched defaults stay out of the log. The summary reads
  // like "logging true, logLevel 2".
  for (AnalyticsOption option : options.setOrder) {
    set[OptionName(option)] = OptionValue(options, option);
    summary += std::string(summary.empty() ? "" : ", ") + OptionName(option) + " " +
               OptionValue(options, option).dump();
  }
  std::string fingerprint = KeyFingerprint(apiKey);
  if (apiKey.empty()) LogWarn("analytics: no API key set; " + service_ + " starts without one");
  // An empty key is stored as JSON null here, while the log message below shows "none".
  Append(Dump({{"event", "startup"},
               {"service", service_},
               {"time", UtcNow()},
               {"key", apiKey.empty() ? ordered(nullptr) : ordered(fingerprint)},
               {"options", set}}));
  std::string session = SessionId();
  Append(Dump({{"event", "sessionStart"},
               {"service", service_},
               {"time", UtcNow()},
               {"session", session}}));
  LogInfo("analytics: " + service_ + " started (key " + fingerprint + "; " + summary + ")");
}

void DesktopAnalytics::Start() {
  Append(Dump({{"event", "startup"},
               {"service", service_},
               {"time", UtcNow()},
               {"options", ordered::object()}}));
  Append(Dump({{"event", "sessionStart"},
               {"service", service_},
               {"time", UtcNow()},
               {"session", SessionId()}}));
  LogInfo("analytics: " + service_ + " started");
}

// Opens and closes the file for each line, so a finished line has left the stdio buffer before the
// next one starts.
void DesktopAnalytics::Append(const std::string& line) {
  if (folder_.empty()) return;
  std::error_code ec;
  // The error code overload doesn't throw; a folder that can't be made shows up as a failed open
  // below.
  std::filesystem::create_directories(folder_, ec);
  std::FILE* file = std::fopen(LogFile().c_str(), "a");
  bool ok = file && std::fprintf(file, "%s\n", line.c_str()) >= 0;
  // fclose comes first in the condition so the file is closed even after a failed print; it also
  // reports errors from flushing the buffer.
  if (file) ok = std::fclose(file) == 0 && ok;
  // Warns once per instance, though later lines are still attempted.
  if (!ok && !warned_) {
    warned_ = true;
    LogWarn("analytics: cannot write " + LogFile().string());
  }
}

std::string KeyFingerprint(std::string_view key) {
  if (key.empty()) return "none";
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a 64 offset basis
  // Bytes are read as unsigned so values from 0x80 up aren't sign-extended into the hash. The
  // multiplication wraps modulo 2^64, as FNV expects; "a" gives af63dc4c8601ec8c, so the tag is
  // af63dc4c.
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 0x100000001b3ull;  // FNV-1a 64 prime
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(text, 8);
}

}  // namespace engine
