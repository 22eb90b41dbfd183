#include "platform/ui/number_format.h"

#include <cmath>
#include <cstdint>

namespace engine {

std::string FormatN0(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  double r = std::round(value);  // half away from zero
  bool negative = r < 0.0;
  // Past 2^63 the digits are the double's own; clamp rather than overflow.
  double mag = std::fmin(std::fabs(r), 9.2e18);
  uint64_t n = static_cast<uint64_t>(mag);
  char digits[32];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  std::string out;
  out.reserve(len + len / 3 + 1);
  if (negative) out.push_back('-');
  for (int i = len - 1; i >= 0; --i) {
    out.push_back(digits[i]);
    if (i > 0 && i % 3 == 0) out.push_back(',');
  }
  return out;
}

}  // namespace engine
