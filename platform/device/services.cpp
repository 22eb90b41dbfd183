#include "platform/device/services.h"

#include "platform/device/desktop_analytics.h"
#include "platform/device/null_analytics.h"
#include "platform/device/null_haptics.h"

namespace engine::device {
namespace {
struct NullNotifications final : Notifications {
  void RegisterChannel(const NotificationChannel&) override {}
  int Send(const Notification&) override { return -1; }
  std::vector<Notification> Pending() override { return {}; }
  void CancelAllScheduled() override {}
};
struct State {
  std::unique_ptr<Haptics> haptics = std::make_unique<NullHaptics>();
  std::unique_ptr<Notifications> notifications = std::make_unique<NullNotifications>();
  std::filesystem::path analyticsFolder;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

Haptics& HapticsService() { return *state().haptics; }
void SetHaptics(std::unique_ptr<Haptics> h) {
  state().haptics = h ? std::move(h) : std::make_unique<NullHaptics>();
}

std::unique_ptr<Analytics> MakeAnalytics(const std::string& service) {
  if (state().analyticsFolder.empty()) return std::make_unique<NullAnalytics>();
  return std::make_unique<DesktopAnalytics>(state().analyticsFolder, service);
}
void SetAnalyticsFolder(std::filesystem::path folder) {
  state().analyticsFolder = std::move(folder);
}

LocalClock& LocalClockService() {
  static LocalClock clock = [] { return LocalNow(); };
  return clock;
}

Notifications& NotificationService() { return *state().notifications; }
void SetNotifications(std::unique_ptr<Notifications> n) {
  state().notifications = n ? std::move(n) : std::make_unique<NullNotifications>();
}

}  // namespace engine::device
