#pragma once
// Local notifications kept in the save store on desktop.

#include <vector>

#include "platform/device/local_time.h"
#include "platform/device/notifications.h"

namespace engine {

class SaveStore;

/// Records channels under "device.notification_channels" and reminders under
/// "device.notifications" in the save store. A reminder counts as fired once the clock has
/// reached its fire time; fired ones are dropped at the next Send. Identifiers count up from 1
/// and wrap back to 1 after the largest int, skipping ones still pending.
class DesktopNotifications : public Notifications {
 public:
  /// `store` must outlive this; `clock` is the local time (LocalNow unless a test passes one).
  explicit DesktopNotifications(SaveStore& store, LocalClock clock = {});

  void RegisterChannel(const NotificationChannel& channel) override;
  int Send(const Notification& notification) override;
  std::vector<Notification> Pending() override;
  void CancelAllScheduled() override;
  std::vector<NotificationChannel> Channels() const;

 private:
  SaveStore& store_;
  LocalClock clock_;
};

}  // namespace engine
