#pragma once
// The engine's shared random generator, one per engine context. It starts from kDefaultSeed, so
// tests and headless runs repeat exactly; SetSeed changes it (the game in a window seeds it from
// the clock).

#include <cstdint>

namespace engine {

class Random {
 public:
  static constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

  explicit Random(uint64_t seed = kDefaultSeed) { SetSeed(seed); }
  void SetSeed(uint64_t seed) { state_ = seed ? seed : 1; }
  uint64_t Next() {
    // xorshift64*: small, fast, and plenty for gameplay.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  /// Integer in [min, max) (max exclusive); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(Next() % static_cast<uint64_t>(max - min));
  }
  /// Float in [min, max].
  float Range(float min, float max) {
    float t = static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
    return min + (max - min) * t;
  }

 private:
  uint64_t state_;
};

/// The generator game code shares: the running engine context's (from kDefaultSeed until its
/// owner seeds it).
Random& SharedRandom();

}  // namespace engine
