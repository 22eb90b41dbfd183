#include "platform/device/local_time.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::tm ToTm(const LocalDateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;  // let the C library decide for that date
  return tm;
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
  std::tm tm = ToTm(time);
  tm.tm_mday += days;
  std::mktime(&tm);
  return FromTm(tm);
}

int DayOfWeek(const LocalDateTime& time) {
  std::tm tm = ToTm(time);
  std::mktime(&tm);
  return tm.tm_wday;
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
