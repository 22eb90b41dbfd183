#pragma once
// Usage-analytics start-up. The game passes options through a builder and a key; desktop
// writes what a phone SDK would be started with to a local log, never the key itself.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnalyticsOption { CrashReporting, Logging, LogLevel, Messaging };

/// Start-up options of the first analytics service. Only the options in `setOrder` were set;
/// the others keep the service's own defaults.
struct AnalyticsOptions {
  bool crashReporting = false;
  bool logging = false;
  /// Phone log priority: verbose 2, debug 3, info 4, warn 5, error 6, assert 7.
  int logLevel = 4;
  bool messaging = false;
  /// Options in the order they were first set; setting one again changes only its value.
  std::vector<AnalyticsOption> setOrder;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Starts the service with a key and options. A repeated start starts a new session.
  virtual void Start(const std::string& apiKey, const AnalyticsOptions& options) = 0;
  /// The plain start-up: no key, no options, the service's defaults.
  virtual void Start() = 0;
};

/// Builder-style start-up:
///   AnalyticsStartup(service).CrashReporting(true).Logging(true).LogLevel(2).Start(key);
class AnalyticsStartup {
 public:
  explicit AnalyticsStartup(Analytics& service) : service_(service) {}
  AnalyticsStartup& CrashReporting(bool on);
  AnalyticsStartup& Logging(bool on);
  AnalyticsStartup& LogLevel(int level);
  AnalyticsStartup& Messaging(bool on);
  const AnalyticsOptions& Options() const { return options_; }
  void Start(const std::string& apiKey) { service_.Start(apiKey, options_); }

 private:
  void Mark(AnalyticsOption option);
  Analytics& service_;
  AnalyticsOptions options_;
};

/// Headless and tests: counts start-ups, keeps nothing else.
class NullAnalytics : public Analytics {
 public:
  void Start(const std::string&, const AnalyticsOptions&) override { ++starts_; }
  void Start() override { ++starts_; }
  int Starts() const { return starts_; }

 private:
  int starts_ = 0;
};

/// Desktop: appends one JSON object a line to `<folder>/analytics.jsonl`: a "startup" line
/// with the options in the order they were set and the key's fingerprint, then a
/// "sessionStart" line. With an empty folder nothing is written.
class DesktopAnalytics : public Analytics {
 public:
  /// `service` names the service in each line, e.g. "analytics" or "usage".
  DesktopAnalytics(std::filesystem::path folder, std::string service);
  void Start(const std::string& apiKey, const AnalyticsOptions& options) override;
  void Start() override;
  /// The log file (empty path when there is no folder).
  std::filesystem::path LogFile() const;

 private:
  void Append(const std::string& line);
  std::filesystem::path folder_;
  std::string service_;
  bool warned_ = false;
};

/// The analytics key: $KESTRUNE_ANALYTICS_API_KEY when set, otherwise the build's
/// ANALYTICS_API_KEY. Never log or store what this returns; use KeyFingerprint.
std::string AnalyticsApiKey();

/// A short, one-way tag of a key for logs: the first 8 hex digits of its 64-bit FNV-1a hash;
/// "none" for an empty key.
std::string KeyFingerprint(std::string_view key);

}  // namespace engine
