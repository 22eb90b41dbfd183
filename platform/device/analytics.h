#pragma once
// Usage-analytics start-up. The game passes options through a builder and a key; desktop
// writes what a phone SDK would be started with to a local log, never the key itself.

#include <cstdint>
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

/// The analytics key: $KESTRUNE_ANALYTICS_API_KEY when set, otherwise the build's
/// ANALYTICS_API_KEY. Never log or store what this returns; use KeyFingerprint.
std::string AnalyticsApiKey();

/// A short, one-way tag of a key for logs: the first 8 hex digits of its 64-bit FNV-1a hash;
/// "none" for an empty key.
std::string KeyFingerprint(std::string_view key);

}  // namespace engine
