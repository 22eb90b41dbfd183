#pragma once
// Number formats shared by every label.

#include <string>

namespace engine {

/// "n0": a whole number, rounded half away from zero, with "," between groups of three digits
/// and a leading "-" for negatives (1234567.5 -> "1,234,568", -999.5 -> "-1,000", -0.2 -> "0").
std::string FormatN0(double value);

}  // namespace engine
