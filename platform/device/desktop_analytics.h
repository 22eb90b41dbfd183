#pragma once
// Analytics written to a local log on desktop.

#include <filesystem>
#include <string>

#include "platform/device/analytics.h"

namespace engine {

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

}  // namespace engine
