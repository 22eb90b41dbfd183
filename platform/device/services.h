#pragma once
// The device services the game reaches: one of each, set by the app at start-up (desktop
// backends with a window, null ones headless) and by tests.

#include <filesystem>
#include <memory>

#include "platform/device/analytics.h"
#include "platform/device/haptics.h"
#include "platform/device/local_time.h"
#include "platform/device/notifications.h"

namespace engine::device {

Haptics& HapticsService();
void SetHaptics(std::unique_ptr<Haptics> haptics);

/// A new analytics service by name ("analytics", "usage"); its log goes beside the save store.
std::unique_ptr<Analytics> MakeAnalytics(const std::string& service);
void SetAnalyticsFolder(std::filesystem::path folder);  // empty: null analytics

/// Local date and time for reminders; replaceable so tests can start on a chosen day.
LocalClock& LocalClockService();

Notifications& NotificationService();
void SetNotifications(std::unique_ptr<Notifications> notifications);

}  // namespace engine::device
