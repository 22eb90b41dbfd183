#pragma once
// Analytics that only count start-ups, for headless runs and tests.

#include "platform/device/analytics.h"

namespace engine {

/// Headless and tests: counts start-ups, keeps nothing else.
class NullAnalytics : public Analytics {
 public:
  void Start(const std::string&, const AnalyticsOptions&) override { ++starts_; }
  void Start() override { ++starts_; }
  int Starts() const { return starts_; }

 private:
  int starts_ = 0;
};

}  // namespace engine
