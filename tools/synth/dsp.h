#pragma once
// The synthesiser's building blocks: oscillators, noise, envelopes and filters over mono float
// buffers at the game's sample rate. Everything is deterministic: the noise comes from a
// seeded generator, and no step depends on the time of day or the machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace synth {

constexpr double kRate = 44100.0;
constexpr double kPi = std::numbers::pi;
using Buffer = std::vector<float>;

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

/// Seeded white noise in -1..1 (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>((state_ >> 8) / 8388608.0 - 1.0);
  }
  /// Uniform in lo..hi.
  double Range(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

 private:
  uint32_t state_;
};

/// Phase accumulator: Step(freq) returns the phase in 0..1 before advancing.
class Phase {
 public:
  explicit Phase(double start = 0.0) : phase_(start) {}
  double Step(double freq) {
    const double p = phase_;
    phase_ += freq / kRate;
    phase_ -= std::floor(phase_);
    return p;
  }

 private:
  double phase_;
};

inline double SineAt(double phase) { return std::sin(2.0 * kPi * phase); }
inline double SawAt(double phase) { return 2.0 * phase - 1.0; }
inline double SquareAt(double phase, double width = 0.5) { return phase < width ? 1.0 : -1.0; }
inline double TriangleAt(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

/// exp(-t / tau): a struck thing's decay.
inline double Decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }
/// A linear rise over `attack`, then an exponential decay.
inline double AttackDecay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
/// From `a` to `b` exponentially over `seconds` (a pitch sweep), held at b after.
inline double Sweep(double t, double a, double b, double seconds) {
  if (t >= seconds) return b;
  return a * std::pow(b / a, t / seconds);
}

/// A biquad (the cookbook forms), its coefficients set as often as a sweep needs.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad() = default;
  Biquad(Kind kind, double freq, double q) { Set(kind, freq, q); }
  void Set(Kind kind, double freq, double q) {
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    const double w = 2.0 * kPi * freq / kRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double b0, b1, b2;
    switch (kind) {
      case Kind::LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        break;
      case Kind::HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        break;
      default:  // band-pass, 0 dB at the peak
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
  }
  double Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Scales so the loudest sample is `peak`.
inline void Normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float v : b) m = std::max(m, std::abs(v));
  if (m <= 0.0f) return;
  const float k = peak / m;
  for (float& v : b) v *= k;
}

/// Short raised-cosine ramps at both ends so a clip never starts or stops with a click.
inline void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  const int n = static_cast<int>(b.size());
  const int in = std::min(n, Samples(inSeconds)), out = std::min(n, Samples(outSeconds));
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  for (int i = 0; i < out; ++i)
    b[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

/// Gentle saturation: adds weight without hard clipping.
inline double Drive(double x, double amount) { return std::tanh(x * amount) / std::tanh(amount); }

/// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace synth
