#pragma once
// Haptic pulses. Desktop rumbles a game controller; phones will use the device's haptics.

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace engine {

enum class HapticKind { MediumImpact, Success };

/// How one pulse may be given. Defaults are what the game asks for on a cut.
struct HapticOptions {
  /// Any connected controller rather than one by index.
  static constexpr int kAnyController = -1;

  /// On a device without impact haptics, fall back to a plain vibration (else: no pulse).
  bool fallbackToVibration = false;
  /// Also rumble a connected game controller.
  bool rumbleController = true;
  /// Which controller: kAnyController, or an SDL joystick device index. [Limit: >= -1]
  int controllerIndex = kAnyController;
  /// Pulses asked for sooner than this after the last one given are dropped. [Units: s]
  /// [Limit: >= 0]
  float cooldown = 0.0f;
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// Asks for one pulse. Never fails: without hardware it does nothing.
  virtual void Pulse(HapticKind kind, const HapticOptions& options) = 0;
};

/// Headless runs: no pulse, only a count per kind.
class NullHaptics : public Haptics {
 public:
  void Pulse(HapticKind kind, const HapticOptions&) override { ++counts_[Index(kind)]; }
  int Count(HapticKind kind) const { return counts_[Index(kind)]; }

 private:
  static std::size_t Index(HapticKind kind) { return static_cast<std::size_t>(kind); }
  std::array<int, 2> counts_{};
};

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
