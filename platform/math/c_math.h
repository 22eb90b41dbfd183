#pragma once
// The game's own single-precision transcendental functions. platform/math defines the C
// symbols themselves (sinf, cosf, powf...), linked whole into every executable, so that our
// code, glm and the Bullet libraries all call them instead of the C library's: the results, and
// so the reports of a run, are the same bits on every compiler, C library and platform.

#include <array>
#include <string_view>

namespace engine::math {

/// The C functions platform/math defines in place of the C library's.
inline constexpr std::array<std::string_view, 13> kOwnFunctions = {
    "sinf",   "cosf", "sincosf", "tanf", "asinf", "acosf", "atanf",
    "atan2f", "expf", "exp2f",   "logf", "powf",  "cbrtf"};

}  // namespace engine::math
