#include "game/services/android_notifications.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/device/local_time.h"
#include "platform/device/services.h"

namespace game {

void Android_Notifications::Start() {
  engine::NotificationChannel channel;
  channel.id = "mainChannel";
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 3;
  engine::device::NotificationService(Context()).RegisterChannel(channel);
  // Each start schedules a fresh set: the ones earlier starts left would pile up, three a day.
  engine::device::NotificationService(Context()).CancelAllScheduled();
  // There is no text to pick from an empty list: say so once, and each reminder is skipped.
  if (bodys.empty())
    engine::LogWarn("Android_Notifications on '" + GetObject().name +
                    "': no reminder texts in bodys; no reminders scheduled");
  ScheduleNotification(1);
  ScheduleNotification(3);
  ScheduleNotification(7);
}

void Android_Notifications::ScheduleNotification(int days) {
  if (bodys.empty()) return;
  engine::Notification n;
  n.title = "Kestrune";
  n.text = bodys[engine::SharedRandom().Range(0, static_cast<int>(bodys.size()))];
  n.fireTime = engine::AddCalendarDays(engine::device::LocalClockService(Context())(), days);
  n.channelId = "mainChannel";
  engine::device::NotificationService(Context()).Send(n);
}

}  // namespace game
