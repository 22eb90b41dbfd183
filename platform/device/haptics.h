#pragma once
// Haptic pulses. Desktop rumbles a game controller; phones will use the device's haptics.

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

}  // namespace engine
