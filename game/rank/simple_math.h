#pragma once
// Small arithmetic of the rank gauge.

namespace game {

struct SimpleMath {
  /// (value - min) / (max - min); no guard for max == min.
  static float NormalizeFloat(float value, float min, float max) {
    return (value - min) / (max - min);
  }
};

}  // namespace game
