#pragma once
// Included before every file of the browser build: the C++20 library pieces that emscripten
// 3.1.6's libc++ lacks (std::bit_cast, floating-point from_chars and to_chars), in the
// standard's own terms. <coroutine> is beside it, in include/.
#ifdef __cplusplus

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace web_compat {

// strtod/strtof on a terminated copy, taking what from_chars takes (no leading '+', no
// leading white space, no hexadecimal prefix).
template <class T>
from_chars_result ParseFloat(const char* first, const char* last, T& value) {
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  std::string copy(first, last);
  const std::size_t x = copy.find_first_of("xX");
  if (x != std::string::npos) copy.resize(x);  // "0x1" reads as "0", as from_chars does
  char* end = nullptr;
  errno = 0;
  const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(copy.c_str(), &end))
                                              : static_cast<T>(std::strtod(copy.c_str(), &end));
  if (end == copy.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - copy.c_str());
  if (errno == ERANGE && std::isinf(parsed)) return {ptr, errc::result_out_of_range};
  value = parsed;
  return {ptr, errc{}};
}

// The shortest %g form that reads back as the same value, as to_chars without a format gives.
template <class T>
to_chars_result FormatFloat(char* first, char* last, T value) {
  char buffer[64];
  int n = 0;
  const int most = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int precision = 1; precision <= most; ++precision) {
    n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, nullptr))
                                        : static_cast<T>(std::strtod(buffer, nullptr));
    if (back == value || std::isnan(value)) break;
  }
  // The two agree on every value the game prints (short decimals); for large whole numbers %g
  // may pick the exponent form where to_chars writes the digits.
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buffer, static_cast<std::size_t>(n));
  return {first + n, errc{}};
}

}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return web_compat::ParseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return web_compat::ParseFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_compat::FormatFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_compat::FormatFloat(first, last, value);
}

}  // namespace std

#endif
