/*
 * Reads command-line text with std::from_chars, which ignores the locale and tells where it
 * stopped, so leftover characters can be refused. ParseSize checks its digits itself and leaves
 * the range to ParseInteger.
 */
#include "platform/app/arg_parse.h"

#include <charconv>
#include <cmath>

namespace engine::args {

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min,
                                         std::int64_t max) {
  // from_chars accepts a leading minus but no plus, so one plus is dropped here: "+5" gives 5,
  // "++5" is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A value too large for 64 bits sets ec; "1.9" stops at the point, so ptr falls short of end.
  if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(std::string_view text, double min, double max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  // Only digits, sign, point and exponent: from_chars would also take "nan" and "inf".
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
      return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The character filter lets through pieces such as "-" or "e", which fail to parse here; "1e999"
  // is out of range.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < min || value > max)
    return std::nullopt;
  return value;
}

std::optional<Size> ParseSize(std::string_view text, int maxSide) {
  // Splits at the first x; a second one, as in "540x1170x2", lands in the height and fails the
  // digit check.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // ParseInteger would accept a sign, so "+540x1170" has to be refused here.
  auto digitsOnly = [](std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  const std::string_view w = text.substr(0, x), h = text.substr(x + 1);
  if (!digitsOnly(w) || !digitsOnly(h)) return std::nullopt;
  auto width = ParseInteger(w, 1, maxSide), height = ParseInteger(h, 1, maxSide);
  if (!width || !height) return std::nullopt;
  return Size{static_cast<int>(*width), static_cast<int>(*height)};
}

std::string Refusal(std::string_view flag, std::string_view need,
                    std::optional<std::string_view> value) {
  std::string line = std::string(flag) + " needs " + std::string(need);
  if (value) line += ", not '" + std::string(*value) + "'";
  return line;
}

}  // namespace engine::args
