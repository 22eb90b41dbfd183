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

TEST(LocalTime, DatesRollOverMonthEndsLeapDaysAndNewYear) {
  struct Case {
    LocalDateTime from;
    int days;
    LocalDateTime to;
  };
  const Case cases[] = {
      {{2028, 2, 28, 9, 0, 0}, 1, {2028, 2, 29, 9, 0, 0}},
      {{2027, 2, 28, 9, 0, 0}, 1, {2027, 3, 1, 9, 0, 0}},
      {{2100, 2, 28, 9, 0, 0}, 1, {2100, 3, 1, 9, 0, 0}},   // a century is no leap year...
      {{2000, 2, 28, 9, 0, 0}, 1, {2000, 2, 29, 9, 0, 0}},  // ...but every fourth one is
      {{2025, 1, 31, 23, 59, 59}, 1, {2025, 2, 1, 23, 59, 59}},
      {{2025, 4, 30, 18, 30, 0}, 1, {2025, 5, 1, 18, 30, 0}},
      {{2025, 1, 31, 18, 30, 0}, 30, {2025, 3, 2, 18, 30, 0}},
      {{2025, 12, 28, 7, 5, 0}, 7, {2026, 1, 4, 7, 5, 0}},
      {{2026, 12, 31, 23, 30, 0}, 1, {2027, 1, 1, 23, 30, 0}},
      {{2026, 12, 25, 18, 30, 0}, 7, {2027, 1, 1, 18, 30, 0}},
      {{2026, 12, 30, 18, 30, 0}, 3, {2027, 1, 2, 18, 30, 0}},
      {{2027, 1, 1, 8, 0, 0}, -1, {2026, 12, 31, 8, 0, 0}},
      {{2024, 3, 1, 8, 0, 0}, -1, {2024, 2, 29, 8, 0, 0}},
      {{2024, 1, 1, 8, 0, 0}, 366, {2025, 1, 1, 8, 0, 0}},
      {{1969, 12, 31, 12, 0, 0}, 1, {1970, 1, 1, 12, 0, 0}},
  };
  // The zone must not matter: the arithmetic is on the calendar alone.
  for (const char* tz : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
    ScopedTimeZone zone(tz);
    for (const Case& c : cases) {
      EXPECT_EQ(AddCalendarDays(c.from, c.days), c.to)
          << tz << ": " << FormatLocal(c.from) << " + " << c.days << " days gave "
          << FormatLocal(AddCalendarDays(c.from, c.days));
    }
  }
}

TEST(LocalTime, EveryDayFrom1900To2200FollowsTheOneBefore) {
  // Walked with the month lengths of the Gregorian rules, a day at a time.
  auto daysIn = [](int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
  };
  LocalDateTime day{1900, 1, 1, 18, 30, 0};
  int weekday = 1;  // 1 January 1900 was a Monday
  while (day.year < 2200) {
    LocalDateTime next = day;
    if (++next.day > daysIn(next.year, next.month)) {
      next.day = 1;
      if (++next.month > 12) next.month = 1, ++next.year;
    }
    ASSERT_EQ(AddCalendarDays(day, 1), next) << FormatLocal(day);
    ASSERT_EQ(AddCalendarDays(next, -1), day) << FormatLocal(next);
    ASSERT_EQ(DayOfWeek(day), weekday) << FormatLocal(day);
    weekday = (weekday + 1) % 7;
    day = next;
  }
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
