#pragma once
// The builder that starts an analytics service with options.

#include "platform/device/analytics.h"

namespace engine {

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

}  // namespace engine
