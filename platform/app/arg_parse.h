#pragma once
// Strict reading of command-line values: the whole text must be the value (no "1.9" for a
// whole number, no "540x1170junk"), numbers are finite and within the range the flag allows.
// Each returns nullopt on anything else; Refusal() words the message that names the flag.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::args {

/// A decimal integer ("+" or "-" allowed, nothing else) within [min, max].
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);
/// A finite decimal number within [min, max]; "nan", "inf" and hex floats are refused.
std::optional<double> ParseNumber(std::string_view text, double min, double max);

struct Size {
  int width = 0;
  int height = 0;
};
/// "WxH" with both sides whole numbers within [1, maxSide].
std::optional<Size> ParseSize(std::string_view text, int maxSide);

/// "<flag> needs <need>, not '<value>'" (or "<flag> needs <need>" when the value is missing).
std::string Refusal(std::string_view flag, std::string_view need,
                    std::optional<std::string_view> value);

}  // namespace engine::args
