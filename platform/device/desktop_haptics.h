#pragma once
// Haptics through a game controller's rumble.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/device/haptics.h"

namespace engine {

/// Desktop: rumbles the first connected game controller (or the one the options name) and logs
/// each pulse at debug level. SDL's controller subsystem starts at the first pulse; with no
/// controller, or no SDL joystick support, pulses are only logged.
class DesktopHaptics : public Haptics {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  /// `clock` times the cooldown; the steady clock unless a test passes its own.
  explicit DesktopHaptics(Clock clock = {});
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;

  void Pulse(HapticKind kind, const HapticOptions& options) override;
  /// Pulses that passed the cooldown (given to a controller or not).
  int PulsesGiven() const { return given_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int given_ = 0;
};

}  // namespace engine
