#pragma once
// Local notifications: channels and scheduled reminders. Desktop records them in the save
// store so `kestrune notifications` can list what a phone would show.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/local_time.h"

namespace engine {

/// A channel as the phone's notification service knows it; the zero values are its defaults.
struct NotificationChannel {
  std::string id;
  std::string name;  ///< shown to the user
  std::string description;
  /// none 0, low 2, default 3, high 4 (the phone's scale).
  int importance = 0;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  /// Off and on lengths, alternating, starting with off. [Units: ms]
  std::vector<std::int64_t> vibrationPattern;
  /// secret -1, private 0, public 1.
  int lockScreenVisibility = 0;
};

/// One scheduled reminder. Fields not set stay empty: plain style, no icon, no repeat.
struct Notification {
  std::string title;
  std::string text;
  /// Local date and clock time at which it fires.
  LocalDateTime fireTime;
  std::string channelId;
  /// Filled in by Pending(): the identifier Send returned. Ignored by Send.
  int id = 0;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  /// Registers or replaces (same id) a channel.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Schedules a reminder; returns its identifier (> 0), or -1 when it could not be scheduled.
  virtual int Send(const Notification& notification) = 0;
  /// Reminders that have not fired yet, in fire-time order (ties in the order sent).
  virtual std::vector<Notification> Pending() = 0;
  /// Drops every reminder scheduled and not fired yet (the app's own; channels stay).
  virtual void CancelAllScheduled() = 0;
};

/// One line for a listing: "2025-03-25 18:30:00  mainChannel  Kestrune: <text>".
std::string FormatNotificationLine(const Notification& notification);

}  // namespace engine
