#include "platform/device/local_time.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Calendar arithmetic of our own on the proleptic Gregorian calendar, rather than mktime's
// normalisation: some C libraries' mktime (emscripten's, in the browser) write back the wrong
// year when a date rolls over New Year, and no time zone is needed to add whole days.

/// Days since 1970-01-01 of a date; a day past its month's end counts on into the next.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Years start on 1 March, so the leap day is the last day of its year; eras of 400 years
  // (146097 days) repeat exactly.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;                        // 0..399
  const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;  // 0..11
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;  // 719468: days from 0000-03-01 to 1970-01-01
}

struct CivilDate {
  int64_t year;
  int month, day;
};

CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;  // 0..146096
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

LocalDateTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

LocalDateTime LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

LocalDateTime AddCalendarDays(const LocalDateTime& time, int days) {
  const CivilDate date = CivilFromDays(DaysFromCivil(time.year, time.month, time.day) + days);
  LocalDateTime out = time;
  out.year = static_cast<int>(date.year);
  out.month = date.month;
  out.day = date.day;
  return out;
}

int DayOfWeek(const LocalDateTime& time) {
  const int64_t days = DaysFromCivil(time.year, time.month, time.day);
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string FormatLocal(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::optional<LocalDateTime> ParseLocal(std::string_view text) {
  if (text.size() != 19) return std::nullopt;
  std::string copy(text);
  LocalDateTime t;
  char sep = 0;
  int used = 0;
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep,
                  &t.hour, &t.minute, &t.second, &used) != 7 ||
      used != 19 || sep != 'T') {
    return std::nullopt;
  }
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 60 || t.hour < 0 || t.minute < 0 || t.second < 0) {
    return std::nullopt;
  }
  return t;
}

}  // namespace engine
