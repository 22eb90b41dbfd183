/*
 * Checks the reminders that a scene start schedules, with the desktop notification service running
 * on a save file in a temporary folder. The fixture's `now` feeds both the context's local clock
 * and the service, so a test chooses the date by setting it before StartScene. StartScene gives a
 * new component its texts and runs one frame; the tests then read the outcome back from the
 * service through `desktop`.
 */
#include "platform/device/notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/services/android_notifications.h"
#include "platform/device/desktop_notifications.h"
#include "platform/device/services.h"
#include "platform/save/save_store.h"
#include "tests/game/ui/game_frame_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using engine::LocalDateTime;
using engine::Object;

// The desktop service on a real save file, with the local clock fixed on a Monday evening.
class RemindersTest : public testing::GameFrameFixture {
 protected:
  RemindersTest() : store(engine::SaveStore::Open(folder.Path() / "save.db").store) {
    // Both callbacks capture the fixture and read `now` at each call, so one assignment moves both
    // clocks together.
    engine::device::LocalClockService(context) = [this] { return now; };
    auto service = std::make_unique<engine::DesktopNotifications>(store, [this] { return now; });
    // Taken before the move, which leaves `service` null. The context owns the service from then
    // on, and this pointer must not be used once the destructor has cleared it.
    desktop = service.get();
    engine::device::SetNotifications(context, std::move(service));
  }
  // The service reads the store, which goes before the fixture's context.
  ~RemindersTest() override { engine::device::SetNotifications(context, nullptr); }

  /// A scene start: a new reminder component runs its first frame.
  void StartScene(std::vector<std::string> texts) {
    Object& o = world.CreateObject("Notifications");
    o.AddComponent<Android_Notifications>()->bodys = std::move(texts);
    Frame();
  }

  // The order of these two matters: the store opens a file inside the folder, so the folder must
  // be built first and destroyed after it.
  kestrune::testing::TempFolder folder;
  engine::SaveStore store;
  LocalDateTime now{2025, 3, 24, 18, 30, 0};  // a Monday
  engine::DesktopNotifications* desktop = nullptr;
};

TEST_F(RemindersTest, AMondayEveningStartRemindsOnTuesdayThursdayAndNextMonday) {
  ASSERT_EQ(engine::DayOfWeek(now), 1);
  StartScene({"Your sword misses you"});
  std::vector<engine::Notification> pending = desktop->Pending();
  ASSERT_EQ(pending.size(), 3u);
  // One, three and seven days after 24 March, at the same time of day.
  const LocalDateTime expected[] = {
      {2025, 3, 25, 18, 30, 0}, {2025, 3, 27, 18, 30, 0}, {2025, 3, 31, 18, 30, 0}};
  const int weekday[] = {2, 4, 1};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pending[i].fireTime, expected[i]);
    EXPECT_EQ(engine::DayOfWeek(pending[i].fireTime), weekday[i]);
    EXPECT_EQ(pending[i].title, "Kestrune");
    EXPECT_EQ(pending[i].text, "Your sword misses you");  // one text: all carry it
    EXPECT_EQ(pending[i].channelId, "mainChannel");
  }
}

TEST_F(RemindersTest, RemindersAcrossNewYearAndAMonthEndGetTheirCalendarDates) {
  struct Case {
    LocalDateTime start;
    LocalDateTime expected[3];  // 1, 3 and 7 days on
  };
  // The cases cross a year end, the end of a 31-day month and a leap February: 27 February 2028
  // plus three days is 1 March, because the 29th lies between.
  const Case cases[] = {
      {{2026, 12, 30, 21, 15, 0},
       {{2026, 12, 31, 21, 15, 0}, {2027, 1, 2, 21, 15, 0}, {2027, 1, 6, 21, 15, 0}}},
      {{2027, 1, 30, 8, 0, 0},
       {{2027, 1, 31, 8, 0, 0}, {2027, 2, 2, 8, 0, 0}, {2027, 2, 6, 8, 0, 0}}},
      {{2028, 2, 27, 8, 0, 0},
       {{2028, 2, 28, 8, 0, 0}, {2028, 3, 1, 8, 0, 0}, {2028, 3, 5, 8, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::FormatLocal(c.start));
    now = c.start;
    StartScene({"Come back"});
    std::vector<engine::Notification> pending = desktop->Pending();
    // The cases share one service, so a count of three also relies on each start replacing the
    // reminders of the case before.
    ASSERT_EQ(pending.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pending[i].fireTime, c.expected[i]) << i;
  }
}

TEST_F(RemindersTest, TheChannelIsRegisteredWithTheGamesValues) {
  StartScene({"Come back"});
  std::vector<engine::NotificationChannel> channels = desktop->Channels();
  ASSERT_EQ(channels.size(), 1u);
  const engine::NotificationChannel& c = channels[0];
  // The reminders carry this same id as their channelId, so the two must change together.
  EXPECT_EQ(c.id, "mainChannel");
  EXPECT_EQ(c.name, "Default Channel");
  EXPECT_EQ(c.description, "Generic notifications");
  EXPECT_EQ(c.importance, 3);
  EXPECT_FALSE(c.canBypassDnd);
  EXPECT_FALSE(c.canShowBadge);
  EXPECT_FALSE(c.enableLights);
  EXPECT_FALSE(c.enableVibration);
  EXPECT_TRUE(c.vibrationPattern.empty());
  EXPECT_EQ(c.lockScreenVisibility, 0);
}

// Every start used to add three more: after 300 starts a player had three of each per day.
TEST_F(RemindersTest, AStartReplacesTheRemindersEarlierStartsScheduled) {
  for (int i = 0; i < 5; ++i) StartScene({"Your sword misses you"});
  StartScene({"The boss is back"});
  std::vector<engine::Notification> pending = desktop->Pending();
  // Six starts would leave 18 reminders if they piled up; the text shows that the last start's
  // three are the ones kept.
  ASSERT_EQ(pending.size(), 3u);
  for (const engine::Notification& n : pending) EXPECT_EQ(n.text, "The boss is back");
}

TEST_F(RemindersTest, TextsAreDrawnFromTheList) {
  const std::vector<std::string> texts = {"One", "Two", "Three"};
  std::vector<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    StartScene(texts);
    for (const engine::Notification& n : desktop->Pending()) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), n.text), texts.end()) << n.text;
      if (std::find(seen.begin(), seen.end(), n.text) == seen.end()) seen.push_back(n.text);
    }
  }
  // With even, independent draws, the chance that some text never appears is about 3 × (2/3)^30,
  // roughly 1 in 60,000.
  EXPECT_EQ(seen.size(), 3u);  // 30 draws from three texts show all three
}

TEST_F(RemindersTest, AnEmptyListSchedulesNothingAndSaysSoOnce) {
  kestrune::testing::LogCapture log(engine::LogLevel::Warn);
  StartScene({});
  EXPECT_TRUE(desktop->Pending().empty());
  // The channel is registered even without texts; only the reminders are skipped, and the single
  // warning names the field that was empty.
  EXPECT_EQ(desktop->Channels().size(), 1u);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("bodys"), std::string::npos);
}

}  // namespace
}  // namespace game
