#include "game/services/android_notifications.h"

#include "platform/core/random.h"
#include "platform/core/log.h"
#include "platform/device/local_time.h"
#include "platform/device/services.h"

namespace game {

void Android_Notifications::Start() {
  engine::NotificationChannel channel;
  channel.id = "mainChannel";
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 3;
  engine::device::NotificationService().RegisterChannel(channel);
  ScheduleNotification(1);
  ScheduleNotification(3);
  ScheduleNotification(7);
}

void Android_Notifications::ScheduleNotification(int days) {
  // An empty list has nothing to say: skip the reminder rather than index past the end.
  if (bodys.empty()) {
    engine::LogWarn("reminder in " + std::to_string(days) + " days skipped: no reminder texts");
    return;
  }
  engine::Notification n;
  n.title = "Kestrune";
  n.text = bodys[engine::SharedRandom().Range(0, static_cast<int>(bodys.size()))];
  n.fireTime = engine::AddCalendarDays(engine::device::LocalClockService()(), days);
  n.channelId = "mainChannel";
  engine::device::NotificationService().Send(n);
}

}  // namespace game
