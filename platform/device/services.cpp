/*
 * Looks up device services in state held by the engine context, so contexts share none of them.
 * Haptics and notifications are owned there and handed out by reference, while analytics objects
 * are built on request and belong to the caller.
 */
#include "platform/device/services.h"

#include "platform/core/engine_context.h"
#include "platform/device/desktop_analytics.h"
#include "platform/device/null_analytics.h"
#include "platform/device/null_haptics.h"

namespace engine::device {
namespace {
struct NullNotifications final : Notifications {
  void RegisterChannel(const NotificationChannel&) override {}
  // Reports the reminder as not scheduled, so callers must expect -1 when no backend is set.
  int Send(const Notification&) override { return -1; }
  std::vector<Notification> Pending() override { return {}; }
  void CancelAllScheduled() override {}
};
// Kept in the engine context: made with null services the first time one is asked for.
struct DeviceState {
  // Neither pointer may become null, because the getters dereference them unchecked; the setters
  // turn null into a null service.
  std::unique_ptr<Haptics> haptics = std::make_unique<NullHaptics>();
  std::unique_ptr<Notifications> notifications = std::make_unique<NullNotifications>();
  std::filesystem::path analyticsFolder;
  LocalClock clock = [] { return LocalNow(); };
};
DeviceState& StateOf(EngineContext& context) { return context.State<DeviceState>(); }
}  // namespace

Haptics& HapticsService(EngineContext& context) { return *StateOf(context).haptics; }
void SetHaptics(EngineContext& context, std::unique_ptr<Haptics> h) {
  // Destroys the previous service, so references obtained earlier from HapticsService must not be
  // used afterwards.
  StateOf(context).haptics = h ? std::move(h) : std::make_unique<NullHaptics>();
}

std::unique_ptr<Analytics> MakeAnalytics(EngineContext& context, const std::string& service) {
  const DeviceState& s = StateOf(context);
  // The folder is read at each call, so SetAnalyticsFolder has to come before the services that
  // should log there are made.
  if (s.analyticsFolder.empty()) return std::make_unique<NullAnalytics>();
  return std::make_unique<DesktopAnalytics>(s.analyticsFolder, service);
}
void SetAnalyticsFolder(EngineContext& context, std::filesystem::path folder) {
  StateOf(context).analyticsFolder = std::move(folder);
}

LocalClock& LocalClockService(EngineContext& context) { return StateOf(context).clock; }

Notifications& NotificationService(EngineContext& context) {
  return *StateOf(context).notifications;
}
void SetNotifications(EngineContext& context, std::unique_ptr<Notifications> n) {
  StateOf(context).notifications = n ? std::move(n) : std::make_unique<NullNotifications>();
}

}  // namespace engine::device
