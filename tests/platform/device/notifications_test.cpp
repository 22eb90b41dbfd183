/*
 * Exercises DesktopNotifications against a real save file in a temporary folder, with the time
 * supplied by a test-controlled clock. The fixture owns the folder, the current time and the
 * clock, and a test opens a store and builds the service on top of it. Sends and channel
 * registrations pass through the service into the "device.notifications" record, which some tests
 * read or rewrite directly to set up ids, wrap-around and damaged data. Pending() is then judged
 * against whatever time the clock gives at that moment.
 */
#include "platform/device/notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/device/desktop_notifications.h"
#include "platform/save/save_json.h"
#include "platform/save/save_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {
using kestrune::testing::LogCapture;
using kestrune::testing::TempFolder;

NotificationChannel MainChannel() {
  NotificationChannel channel;
  channel.id = "mainChannel";
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 3;
  return channel;
}

// What the reminder component does at the start of its scene.
void ScheduleReminders(Notifications& service, const LocalClock& clock, const std::string& text) {
  service.RegisterChannel(MainChannel());
  // From the fixture's Monday, 24 March at 18:30, these offsets give 25, 27 and 31 March at 18:30.
  for (int days : {1, 3, 7}) {
    Notification n;
    n.title = "Kestrune";
    n.text = text;
    n.fireTime = AddCalendarDays(clock(), days);
    n.channelId = "mainChannel";
    EXPECT_GT(service.Send(n), 0);
  }
}

class NotificationsTest : public ::testing::Test {
 protected:
  // Each call opens the same path, so a store opened later in a test reads what an earlier one
  // left on disk.
  SaveStore OpenStore() { return SaveStore::Open(folder_.Path() / "save.db").store; }
  TempFolder folder_;
  LocalDateTime now_{2025, 3, 24, 18, 30, 0};  // a Monday
  // The lambda reads now_ on every call, so assigning now_ moves the time for a service that was
  // built earlier.
  LocalClock clock_ = [this] { return now_; };
};

TEST_F(NotificationsTest, TwoSceneStartsLeaveSixPendingRemindersInTheStore) {
  {
    // The inner scope destroys the service and its store before the file is opened again, so the
    // reminders below can only come from disk.
    SaveStore store = OpenStore();
    DesktopNotifications service(store, clock_);
    ScheduleReminders(service, clock_, "Your sword misses you");
    ScheduleReminders(service, clock_, "The boss is back");
  }
  // A later run (the listing command) reads them from the file.
  SaveStore store = OpenStore();
  DesktopNotifications service(store, clock_);
  std::vector<Notification> pending = service.Pending();
  ASSERT_EQ(pending.size(), 6u);
  // Ordered by fire time, not by sending: the two calls sent 25, 27, 31 and then 25, 27, 31 again,
  // and Pending() interleaves them.
  const LocalDateTime expected[] = {{2025, 3, 25, 18, 30, 0}, {2025, 3, 25, 18, 30, 0},
                                    {2025, 3, 27, 18, 30, 0}, {2025, 3, 27, 18, 30, 0},
                                    {2025, 3, 31, 18, 30, 0}, {2025, 3, 31, 18, 30, 0}};
  std::vector<int> ids;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    EXPECT_EQ(pending[i].fireTime, expected[i]) << i;
    EXPECT_EQ(pending[i].title, "Kestrune");
    EXPECT_EQ(pending[i].channelId, "mainChannel");
    ids.push_back(pending[i].id);
    std::string line = FormatNotificationLine(pending[i]);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("Kestrune"), std::string::npos) << line;
    EXPECT_NE(line.find(pending[i].text), std::string::npos) << line;
  }
  // Same fire time: the order they were sent in.
  EXPECT_EQ(pending[0].text, "Your sword misses you");
  EXPECT_EQ(pending[1].text, "The boss is back");
  // adjacent_find compares neighbours only, so the ids must be sorted for it to find duplicates.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique";
  EXPECT_EQ(FormatNotificationLine(pending[0]),
            "2025-03-25 18:30:00  mainChannel  Kestrune: Your sword misses you");

  std::vector<NotificationChannel> channels = service.Channels();
  ASSERT_EQ(channels.size(), 1u) << "registering the same id again replaces it";
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic notifications");
  EXPECT_EQ(channels[0].importance, 3);
  EXPECT_FALSE(channels[0].enableVibration);
  EXPECT_EQ(channels[0].lockScreenVisibility, 0);
}

TEST_F(NotificationsTest, CancellingDropsEveryScheduledReminderAndKeepsTheChannel) {
  SaveStore store = OpenStore();
  DesktopNotifications service(store, clock_);
  ScheduleReminders(service, clock_, "Your sword misses you");
  service.CancelAllScheduled();
  EXPECT_TRUE(service.Pending().empty());
  EXPECT_EQ(service.Channels().size(), 1u);
  // Scheduling must still work after a cancel, and only the three new reminders may show up.
  ScheduleReminders(service, clock_, "Back again");
  EXPECT_EQ(service.Pending().size(), 3u);
}

// The id used to overflow at the largest int; it starts again at 1, past ids still pending.
TEST_F(NotificationsTest, TheReminderIdWrapsToOneAfterTheLargestInt) {
  SaveStore store = OpenStore();
  DesktopNotifications service(store, clock_);
  service.RegisterChannel(MainChannel());
  Notification n;
  n.channelId = "mainChannel";
  n.fireTime = AddCalendarDays(clock_(), 1);
  EXPECT_EQ(service.Send(n), 1);
  // The record is edited behind the live service, which works only because Send takes nextId from
  // the store and not from a copy of its own.
  nlohmann::json stored = *LoadJson(store, "device.notifications");
  stored["nextId"] = INT_MAX;
  ASSERT_TRUE(SaveJson(store, "device.notifications", stored));
  EXPECT_EQ(service.Send(n), INT_MAX);
  // After INT_MAX the counter goes back to 1, but the first reminder still holds that id, so the
  // next free one is 2.
  EXPECT_EQ(service.Send(n), 2) << "1 is still pending";
  EXPECT_EQ(service.Pending().size(), 3u);
}

TEST_F(NotificationsTest, PendingMeansNotFiredByTheInjectedClock) {
  SaveStore store = OpenStore();
  DesktopNotifications service(store, clock_);
  ScheduleReminders(service, clock_, "Come back");
  struct Case {
    LocalDateTime now;
    std::size_t pending;
  };
  // A reminder stays pending only while its fire time is later than now; at equality it counts as
  // fired, which takes 3 down to 2 at 18:30:00.
  const Case cases[] = {
      {{2025, 3, 25, 18, 29, 59}, 3},  // a second before the first one
      {{2025, 3, 25, 18, 30, 0}, 2},   // the moment it fires
      {{2025, 3, 28, 8, 0, 0}, 1},
      {{2025, 4, 1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    now_ = c.now;
    EXPECT_EQ(service.Pending().size(), c.pending) << FormatLocal(c.now);
  }
  // Fired ones are dropped from the store when the next one is scheduled; ids never repeat.
  now_ = {2025, 3, 28, 8, 0, 0};
  // The three reminders took ids 1 to 3, so this one gets 4. By 28 March those of the 25th and
  // 27th have fired, leaving the 31st and this one in the store.
  Notification n{"Kestrune", "Again", AddCalendarDays(now_, 1), "mainChannel"};
  EXPECT_EQ(service.Send(n), 4);
  EXPECT_EQ(LoadJson(store, "device.notifications")->at("scheduled").size(), 2u);
}

TEST_F(NotificationsTest, AReminderOnAnUnknownChannelIsKeptAndLogged) {
  SaveStore store = OpenStore();
  DesktopNotifications service(store, clock_);
  LogCapture log(LogLevel::Warn);
  Notification n{"Kestrune", "Hello", AddCalendarDays(now_, 1), "nowhere"};
  EXPECT_GT(service.Send(n), 0);
  EXPECT_EQ(service.Pending().size(), 1u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NotificationsTest, BrokenRecordsInTheStoreAreSkipped) {
  LogCapture log(LogLevel::Warn);  // no channel registered here
  SaveStore store = OpenStore();
  // Only the first record is usable, and its unknown key does no harm. The second has a time that
  // does not parse, the third lacks an id and the last is a string where an object is expected.
  ASSERT_TRUE(SaveJson(store, "device.notifications", nlohmann::json::parse(R"({
      "nextId": 9, "scheduled": [
        {"id": 3, "title": "Kestrune", "text": "ok", "fireTime": "2025-03-30T10:00:00",
         "channelId": "mainChannel", "extra": 1},
        {"id": 4, "title": "Kestrune", "fireTime": "tomorrow"},
        {"title": "no id", "fireTime": "2025-03-30T10:00:00"},
        "not a record"]})")));
  DesktopNotifications service(store, clock_);
  std::vector<Notification> pending = service.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 3);
  // Skipping bad records leaves the stored counter in force, so the new id is 9 and not 4.
  EXPECT_EQ(service.Send({"Kestrune", "next", AddCalendarDays(now_, 1), "mainChannel"}), 9);

  // Here the whole value is a string instead of an object: it reads as no reminders, and numbering
  // starts again at 1.
  ASSERT_TRUE(SaveJson(store, "device.notifications", "garbage"));
  EXPECT_TRUE(service.Pending().empty());
  EXPECT_EQ(service.Send({"Kestrune", "fresh", AddCalendarDays(now_, 1), "mainChannel"}), 1);
}

}  // namespace
}  // namespace engine
