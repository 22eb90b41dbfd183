// A music loop for each world: four bars of drums, bass and chords, written so the end runs
// into the start without a seam (every note's tail wraps round to the loop's beginning).

#include "tools/synth/sounds.h"

namespace synth {
namespace {

struct World {
  const char* file;
  int bpm;                               // chosen so a beat is a whole number of samples
  int root;                              // MIDI note of the key
  std::vector<std::vector<int>> chords;  // one per bar, semitones above the root
  int arpPerBeat;                        // arpeggio notes per beat (0: held pad)
  bool fourOnFloor;
  double brightness;  // the chord voice's filter, Hz
  uint32_t seed;
};

/// A buffer that wraps: writing past the end lands at the start.
class Loop {
 public:
  explicit Loop(int length) : buffer_(length, 0.0f) {}
  void Add(int at, double v) {
    const int n = static_cast<int>(buffer_.size());
    buffer_[((at % n) + n) % n] += static_cast<float>(v);
  }
  Buffer& Samples() { return buffer_; }

 private:
  Buffer buffer_;
};

void Kick(Loop& loop, int at, double level) {
  Phase p;
  for (int i = 0; i < Samples(0.3); ++i) {
    const double t = i / kRate;
    loop.Add(at + i, SineAt(p.Step(Sweep(t, 150, 46, 0.06))) * Decay(t, 0.12) * level);
  }
}

void Snare(Loop& loop, int at, double level, Noise& noise) {
  Biquad band(Biquad::Kind::BandPass, 1900, 0.9);
  Phase tone;
  for (int i = 0; i < Samples(0.25); ++i) {
    const double t = i / kRate;
    loop.Add(at + i, (band.Process(noise.Next()) * Decay(t, 0.07) * 1.4 +
                      SineAt(tone.Step(190)) * Decay(t, 0.04) * 0.5) *
                         level);
  }
}

void Hat(Loop& loop, int at, double level, double length, Noise& noise) {
  Biquad high(Biquad::Kind::HighPass, 7500, 0.8);
  for (int i = 0; i < Samples(length * 4); ++i) {
    const double t = i / kRate;
    loop.Add(at + i, high.Process(noise.Next()) * Decay(t, length) * level);
  }
}

void Bass(Loop& loop, int at, double seconds, double freq, double level) {
  Phase saw, sub;
  Biquad filter;
  for (int i = 0; i < Samples(seconds + 0.05); ++i) {
    const double t = i / kRate;
    if (i % 16 == 0) filter.Set(Biquad::Kind::LowPass, 250 + 900 * Decay(t, 0.08), 1.1);
    const double env = (t < seconds ? AttackDecay(t, 0.004, 0.6)
                                    : Decay(t - seconds, 0.01) * AttackDecay(seconds, 0.004, 0.6));
    const double x =
        filter.Process(SawAt(saw.Step(freq))) * 0.8 + SineAt(sub.Step(freq * 0.5)) * 0.6;
    loop.Add(at + i, x * env * level);
  }
}

void Pluck(Loop& loop, int at, double freq, double brightness, double level) {
  Phase a, b;
  Biquad filter;
  for (int i = 0; i < Samples(0.45); ++i) {
    const double t = i / kRate;
    if (i % 16 == 0) filter.Set(Biquad::Kind::LowPass, 300 + brightness * Decay(t, 0.09), 0.9);
    const double x = SawAt(a.Step(freq)) * 0.5 + SquareAt(b.Step(freq * 1.003), 0.4) * 0.3;
    loop.Add(at + i, filter.Process(x) * AttackDecay(t, 0.003, 0.16) * level);
  }
}

void Pad(Loop& loop, int at, double seconds, double freq, double brightness, double level) {
  Phase a, b, c;
  Biquad filter(Biquad::Kind::LowPass, brightness * 0.5, 0.7);
  for (int i = 0; i < Samples(seconds + 0.4); ++i) {
    const double t = i / kRate;
    const double env = std::min(1.0, t / 0.25) * (t < seconds ? 1.0 : Decay(t - seconds, 0.12));
    const double x =
        SawAt(a.Step(freq)) + SawAt(b.Step(freq * 1.006)) + SawAt(c.Step(freq * 0.994));
    loop.Add(at + i, filter.Process(x) * env * level * 0.33);
  }
}

Buffer Render(const World& w) {
  const int beat = static_cast<int>(kRate * 60 / w.bpm);
  const int bars = static_cast<int>(w.chords.size());
  Loop loop(beat * 4 * bars);
  Noise noise(w.seed);
  for (int bar = 0; bar < bars; ++bar) {
    const std::vector<int>& chord = w.chords[bar];
    const int barStart = bar * 4 * beat;
    for (int b = 0; b < 4; ++b) {
      const int at = barStart + b * beat;
      if (w.fourOnFloor || b % 2 == 0) Kick(loop, at, 0.9);
      if (b % 2 == 1) Snare(loop, at, 0.45, noise);
      Hat(loop, at + beat / 2, 0.12, 0.03, noise);
      if (w.fourOnFloor) Hat(loop, at, 0.06, 0.02, noise);
      // Bass on the eighths, the chord's root, an octave jump on the last eighth of the bar.
      for (int e = 0; e < 2; ++e) {
        const int octave = (b == 3 && e == 1) ? 12 : 0;
        Bass(loop, at + e * beat / 2, 60.0 / w.bpm / 2 * 0.8, Note(w.root - 24 + chord[0] + octave),
             0.5);
      }
      if (w.arpPerBeat > 0) {
        for (int k = 0; k < w.arpPerBeat; ++k) {
          const int step = b * w.arpPerBeat + k;
          const int degree = chord[step % chord.size()] + (step / chord.size() % 2) * 12;
          Pluck(loop, at + k * beat / w.arpPerBeat, Note(w.root + degree), w.brightness, 0.28);
        }
      }
    }
    if (w.arpPerBeat == 0)
      for (int degree : chord)
        Pad(loop, barStart, 4.0 * 60.0 / w.bpm, Note(w.root + degree), w.brightness, 0.25);
  }
  Buffer out = std::move(loop.Samples());
  for (float& v : out) v = static_cast<float>(Drive(v, 1.2));
  Normalize(out, 0.79f);  // -2 dBFS: room for the effects over it
  return out;
}

}  // namespace

std::vector<Rendered> RenderMusic() {
  // Minor keys throughout; each world its own tempo and colour.
  const std::vector<World> worlds = {
      {"music_world1.wav",
       120,
       57,
       {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
       2,
       false,
       3200,
       31},
      {"music_world2.wav",
       105,
       62,
       {{0, 3, 7}, {-4, 0, 3}, {-7, -4, 0}, {-5, -1, 2}},
       0,
       false,
       1800,
       32},
      {"music_world3.wav",
       126,
       52,
       {{0, 3, 7}, {1, 5, 8}, {0, 3, 7}, {-2, 2, 5}},
       2,
       true,
       2200,
       33},
      {"music_world4.wav",
       140,
       61,
       {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}},
       4,
       true,
       4200,
       34},
      {"music_world5.wav",
       98,
       55,
       {{0, 3, 7}, {-2, 2, 5}, {-4, 0, 3}, {-5, -2, 2}},
       1,
       false,
       1500,
       35},
  };
  std::vector<Rendered> out;
  for (const World& w : worlds) out.push_back({w.file, Render(w)});
  return out;
}

}  // namespace synth
