#pragma once
// Local calendar time for things that happen "in N days at the same clock time", which a
// fixed number of seconds gets wrong across a daylight-saving change.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A local wall-clock date and time, no time zone attached.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..31
  int hour = 0;   ///< 0..23
  int minute = 0;
  int second = 0;

  auto operator<=>(const LocalDateTime&) const = default;
};

/// Source of the current local time; tests pass a fixed one.
using LocalClock = std::function<LocalDateTime()>;

/// The device's local time now.
LocalDateTime LocalNow();

/// The same local clock time `days` calendar days later (earlier when negative), by the
/// game's own calendar arithmetic, the same on every C library. Dates are normalised (31 Jan
/// + 1 is 1 Feb, 31 Dec + 1 is 1 Jan of the next year); the clock time is kept as it is, even
/// one that does not exist on the new date (inside a spring-forward gap): a reminder then
/// fires at the first moment the wall clock passes it.
LocalDateTime AddCalendarDays(const LocalDateTime& time, int days);

/// Day of the week, 0 = Sunday .. 6 = Saturday (no C library call).
int DayOfWeek(const LocalDateTime& time);

/// "2025-03-24T18:30:00"; parsing accepts exactly that form.
std::string FormatLocal(const LocalDateTime& time);
std::optional<LocalDateTime> ParseLocal(std::string_view text);

}  // namespace engine
