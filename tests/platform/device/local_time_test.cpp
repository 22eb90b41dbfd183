#include "platform/device/local_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

namespace engine {
namespace {

// Runs a test body in a given time zone (POSIX rules, so no zone database is needed).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

constexpr int kMonday = 1, kTuesday = 2, kThursday = 4;

TEST(LocalTime, RemindersKeepTheClockTimeOnTheirCalendarDays) {
  struct Case {
    const char* zone;
    LocalDateTime start;  // a Monday, 18:30
  };
  // The Central European case crosses the spring change (30 March 2025) within the week, and
  // the second one the autumn change (26 October 2025); whole hours of seconds would drift.
  const Case cases[] = {
      {"UTC0", {2025, 3, 24, 18, 30, 0}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2025, 3, 24, 18, 30, 0}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2025, 10, 20, 18, 30, 0}},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", {2025, 3, 31, 18, 30, 0}},
      {"EST5EDT,M3.2.0,M11.1.0", {2025, 12, 29, 18, 30, 0}},  // into the next year
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    SCOPED_TRACE(std::string(c.zone) + " from " + FormatLocal(c.start));
    ASSERT_EQ(DayOfWeek(c.start), kMonday);
    const struct {
      int days;
      int weekday;
    } steps[] = {{1, kTuesday}, {3, kThursday}, {7, kMonday}};
    for (auto step : steps) {
      LocalDateTime fire = AddCalendarDays(c.start, step.days);
      EXPECT_EQ(DayOfWeek(fire), step.weekday) << step.days << " days";
      EXPECT_EQ(fire.hour, 18);
      EXPECT_EQ(fire.minute, 30);
      EXPECT_EQ(fire.second, 0);
      EXPECT_EQ(AddCalendarDays(fire, -step.days), c.start);
    }
  }
}

TEST(LocalTime, DatesRollOverMonthsLeapDaysAndYears) {
  ScopedTimeZone zone("UTC0");
  EXPECT_EQ(AddCalendarDays({2028, 2, 28, 9, 0, 0}, 1), (LocalDateTime{2028, 2, 29, 9, 0, 0}));
  EXPECT_EQ(AddCalendarDays({2027, 2, 28, 9, 0, 0}, 1), (LocalDateTime{2027, 3, 1, 9, 0, 0}));
  EXPECT_EQ(AddCalendarDays({2025, 1, 31, 23, 59, 59}, 1), (LocalDateTime{2025, 2, 1, 23, 59, 59}));
  EXPECT_EQ(AddCalendarDays({2025, 12, 28, 7, 5, 0}, 7), (LocalDateTime{2026, 1, 4, 7, 5, 0}));
}

TEST(LocalTime, TextFormRoundTripsAndRejectsOtherForms) {
  LocalDateTime t{2025, 3, 25, 18, 30, 5};
  EXPECT_EQ(FormatLocal(t), "2025-03-25T18:30:05");
  EXPECT_EQ(ParseLocal(FormatLocal(t)), t);
  for (const char* bad : {"", "2025-03-25 18:30:05", "2025-13-25T18:30:05", "2025-03-25T18:30",
                          "2025-03-25T18:30:05Z", "yyyy-mm-ddThh:mm:ss"}) {
    EXPECT_FALSE(ParseLocal(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace engine
