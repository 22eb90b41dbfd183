#pragma once
// Haptics that only count pulses, for headless runs.

#include <array>
#include <cstddef>

#include "platform/device/haptics.h"

namespace engine {

/// Headless runs: no pulse, only a count per kind.
class NullHaptics : public Haptics {
 public:
  void Pulse(HapticKind kind, const HapticOptions&) override { ++counts_[Index(kind)]; }
  int Count(HapticKind kind) const { return counts_[Index(kind)]; }

 private:
  static std::size_t Index(HapticKind kind) { return static_cast<std::size_t>(kind); }
  std::array<int, 2> counts_{};
};

}  // namespace engine
