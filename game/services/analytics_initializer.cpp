#include "game/services/analytics_initializer.h"

#include "platform/device/analytics_startup.h"
#include "platform/device/services.h"

namespace game {

std::string AnalyticsInitializer::ANALYTICS_API_KEY() { return engine::AnalyticsApiKey(); }

void AnalyticsInitializer::Start() {
  // Nothing is kept: the game sends no events of its own, and the start-up is all it asks.
  auto service = engine::device::MakeAnalytics(Context(), "analytics");
  engine::AnalyticsStartup(*service)
      .CrashReporting(true)
      .Logging(true)
      .LogLevel(2)
      .Messaging(true)
      .Start(ANALYTICS_API_KEY());
}

}  // namespace game
