#pragma once
// The device services the game reaches, one of each per engine context: null ones until the
// context's owner sets its own (desktop backends with a window, null ones headless, a test's).
// They live and die with the context, so a second game in the process starts with none of the
// first one's.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/analytics.h"
#include "platform/device/haptics.h"
#include "platform/device/local_time.h"
#include "platform/device/notifications.h"

namespace engine {
class EngineContext;
}

namespace engine::device {

Haptics& HapticsService(EngineContext& context);
void SetHaptics(EngineContext& context, std::unique_ptr<Haptics> haptics);  // null: none

/// A new analytics service by name ("analytics", "usage"); its log goes beside the save store.
std::unique_ptr<Analytics> MakeAnalytics(EngineContext& context, const std::string& service);
/// Empty: null analytics.
void SetAnalyticsFolder(EngineContext& context, std::filesystem::path folder);

/// Local date and time for reminders; replaceable so tests can start on a chosen day.
LocalClock& LocalClockService(EngineContext& context);

Notifications& NotificationService(EngineContext& context);
void SetNotifications(EngineContext& context, std::unique_ptr<Notifications> notifications);

}  // namespace engine::device
