/*
 * Drives the mixer by hand, with no audio device or second thread, and measures the samples it
 * returns. Small helpers make clips, play requests and time states, and MixFor pulls a stretch of
 * interleaved stereo from which peaks, jumps and roughness are read. Play only queues a command
 * and Mix carries it out, so tests mix a little before they ask which voices are playing.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer_settings.h"

namespace engine::audio {
namespace {

// A constant level makes the output easy to judge: its size is the voice's gain, and any step in
// it is a click.
AudioClip Constant(float value, double seconds) {
  AudioClip c;
  c.samples.assign(static_cast<size_t>(seconds * kSampleRate), value);
  return c;
}

AudioClip Sine(double freq, double seconds, float level = 0.5f) {
  AudioClip c;
  const size_t n = static_cast<size_t>(seconds * kSampleRate);
  for (size_t i = 0; i < n; ++i)
    c.samples.push_back(
        level * static_cast<float>(std::sin(2 * 3.14159265358979 * freq * i / kSampleRate)));
  return c;
}

// Noise from a fixed seed, the same on each run. The 32-bit product wraps by design; its top 24
// bits divided by 2^23 give 0 to just under 2, shifted to -1 to 1. The first sample comes from s =
// 1015568748: 3967065 / 8388608 - 1, about -0.527.
AudioClip WhiteNoise(double seconds) {
  AudioClip c;
  uint32_t s = 1;
  for (size_t i = 0; i < static_cast<size_t>(seconds * kSampleRate); ++i) {
    s = s * 1664525u + 1013904223u;
    c.samples.push_back((s >> 8) / 8388608.0f - 1.0f);
  }
  return c;
}

PlayRequest Req(const AudioClip& clip, Bus bus = Bus::Effects, bool loop = false,
                VoiceParams params = {}) {
  PlayRequest r;
  // The request holds a bare pointer, so the clip must outlive the mixing; tests keep clips in
  // named variables for this reason.
  r.clip = &clip;
  r.bus = bus;
  r.loop = loop;
  r.params = params;
  return r;
}
VoiceParams Volume(float v) {
  VoiceParams p;
  p.volume = v;
  return p;
}
TimeState Time(float pitch, float cutoff) {
  TimeState t;
  t.pitch = pitch;
  t.cutoffHz = cutoff;
  t.glideSeconds = 0.0f;  // settled at once
  return t;
}

std::vector<float> MixFor(Mixer& m, double seconds) {
  // Two floats per frame, while Mix is told the number of frames: 0.25 s is 11025 frames and 22050
  // floats.
  std::vector<float> out(static_cast<size_t>(seconds * kSampleRate) * 2);
  m.Mix(out.data(), static_cast<int>(out.size() / 2));
  return out;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  // `from` and `to` count floats, not frames; the default end is cut to the size of the buffer.
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

/// Energy of the first difference: how much high-frequency content a signal has.
double Roughness(const std::vector<float>& s) {
  double e = 0;
  // Steps of two compare left with left. Neighbouring floats are the two channels of one frame and
  // would measure panning instead.
  for (size_t i = 2; i < s.size(); i += 2) e += std::pow(s[i] - s[i - 2], 2);
  return e;
}

// All hundred plays are accepted and started, but only 32 voices exist, so 100 - 32 = 68 are
// stolen. A stolen voice still counts as started and not as dropped.
TEST(Mixer, HundredOneShotsInOneFrameKeepTheVoiceLimit) {
  Mixer m(32);
  AudioClip loud = Constant(0.9f, 0.5);
  for (int i = 0; i < 100; ++i) EXPECT_NE(m.Play(Req(loud)), 0u);
  std::vector<float> out = MixFor(m, 1.0 / 60);
  EXPECT_EQ(m.ActiveVoices(), 32);
  EXPECT_EQ(m.Started(), 100);
  EXPECT_EQ(m.Stolen(), 68);
  EXPECT_EQ(m.Dropped(), 0);
  // 32 voices of 0.9 summed: the limiter holds the mix under full scale.
  EXPECT_LE(Peak(out), 1.0f);
  // The lower bound shows that the limiter only holds the sum back and does not turn it far down.
  EXPECT_GT(Peak(out), 0.9f);
}

// Each MixFor settles the voices before the next Play, so the state the choice is made from is
// known: first music, a quiet effect and a loud one, then music and two equal effects.
TEST(Mixer, StealsTheQuietestThenTheOldestButNeverTheMusic) {
  Mixer m(3);
  AudioClip clip = Constant(0.1f, 2.0);
  const VoiceId music = m.Play(Req(clip, Bus::Music, true));
  const VoiceId quiet = m.Play(Req(clip, Bus::Effects, false, Volume(0.2f)));
  const VoiceId loud = m.Play(Req(clip));
  MixFor(m, 0.01);
  const VoiceId a = m.Play(Req(clip));  // takes the quiet one
  MixFor(m, 0.01);
  EXPECT_TRUE(m.IsPlaying(music));
  EXPECT_FALSE(m.IsPlaying(quiet));
  EXPECT_TRUE(m.IsPlaying(loud));
  EXPECT_TRUE(m.IsPlaying(a));
  const VoiceId b = m.Play(Req(clip));  // equal volumes: the oldest effect goes
  MixFor(m, 0.01);
  EXPECT_TRUE(m.IsPlaying(music));
  EXPECT_FALSE(m.IsPlaying(loud));
  EXPECT_TRUE(m.IsPlaying(a) && m.IsPlaying(b));

  // Only music left to take: an effect finds no room, a music voice does.
  Mixer full(1);
  // With one voice, held by music, the effect never gets to sound, but a second music request
  // takes the place of the first.
  const VoiceId first = full.Play(Req(clip, Bus::Music, true));
  const VoiceId effect = full.Play(Req(clip));
  MixFor(full, 0.01);
  EXPECT_TRUE(full.IsPlaying(first));
  EXPECT_FALSE(full.IsPlaying(effect));
  const VoiceId next = full.Play(Req(clip, Bus::Music, true));
  MixFor(full, 0.01);
  EXPECT_TRUE(full.IsPlaying(next));
}

TEST(Mixer, PitchAndSlowMotionChangeHowLongAOneShotLasts) {
  struct Case {
    const char* name;
    Bus bus;
    float pitch;
    float timePitch;
    double expectSeconds;
  };
  // A 0.2 s clip.
  const Case cases[] = {
      {"plain", Bus::Effects, 1.0f, 1.0f, 0.2},
      {"pitched up an octave", Bus::Effects, 2.0f, 1.0f, 0.1},
      {"world effect in slow motion", Bus::Effects, 1.0f, 0.5f, 0.4},
      {"interface sound in slow motion", Bus::Interface, 1.0f, 0.5f, 0.2},
  };
  AudioClip clip = Constant(0.3f, 0.2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer m;
    // Settled slow motion (no glide) before the sound starts.
    m.SetTimeState(Time(c.timePitch, 20000.0f));
    VoiceParams params;
    params.pitch = c.pitch;
    const VoiceId v = m.Play(Req(clip, c.bus, false, params));
    // One second is well beyond the longest case, 0.4 s, so the voice must have ended by then.
    std::vector<float> out = MixFor(m, 1.0);
    EXPECT_FALSE(m.IsPlaying(v));
    // The last frame still sounding.
    size_t last = 0;
    for (size_t i = 0; i < out.size(); i += 2)
      if (std::abs(out[i]) > 0.15f) last = i / 2;  // above the short de-click tail
    EXPECT_NEAR(last / double(kSampleRate), c.expectSeconds, 0.003);
  }
}

// The same noise goes through each bus, so a fall in roughness comes from the cutoff alone. The
// effects bus at 20000 Hz is the open reference for all three comparisons.
TEST(Mixer, SlowMotionMuffleTouchesTheWorldAndTheMusicButNotTheInterface) {
  AudioClip noise = WhiteNoise(0.3);
  auto roughness = [&](Bus bus, float cutoff) {
    Mixer m;
    m.SetTimeState(Time(1.0f, cutoff));
    m.Play(Req(noise, bus, false, Volume(0.3f)));
    return Roughness(MixFor(m, 0.25));
  };
  const double open = roughness(Bus::Effects, 20000);
  EXPECT_LT(roughness(Bus::Effects, 900), open * 0.05);
  EXPECT_LT(roughness(Bus::Music, 900), open * 0.05);
  EXPECT_NEAR(roughness(Bus::Interface, 900), open, open * 0.01);
}

TEST(Mixer, MutedBusesAreExactlySilentAndPanPlacesTheSound) {
  AudioClip tone = Sine(440, 0.5);
  {
    Mixer m;
    m.SetBusGain(Bus::Effects, 0.0f, true);
    m.SetBusGain(Bus::Music, 0.0f, true);
    m.Play(Req(tone));
    m.Play(Req(tone, Bus::Music));
    m.Play(Req(tone, Bus::Interface));  // the effects mute covers the interface
    // Compared with exactly zero, not a small bound: a muted bus must leave no residue.
    EXPECT_EQ(Peak(MixFor(m, 0.3)), 0.0f);
  }
  {
    Mixer m;
    VoiceParams panned;
    panned.pan = -1.0f;
    m.Play(Req(tone, Bus::Effects, false, panned));
    std::vector<float> out = MixFor(m, 0.1);
    float left = 0, right = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
      left = std::max(left, std::abs(out[i]));
      right = std::max(right, std::abs(out[i + 1]));
    }
    EXPECT_GT(left, 0.4f);
    EXPECT_LT(right, 1e-4f);
  }
}

TEST(Mixer, StoppingOrStealingALoudVoiceDoesNotClick) {
  // A full-scale DC loop cut off at once is the worst case: the output must still move
  // smoothly to zero instead of jumping.
  AudioClip dc = Constant(0.8f, 1.0);
  Mixer m;
  const VoiceId v = m.Play(Req(dc, Bus::Effects, true));
  std::vector<float> before = MixFor(m, 0.05);
  m.Stop(v);
  std::vector<float> after = MixFor(m, 0.05);
  // The last left sample of the first buffer is compared with the first of the second, since a
  // click would most likely fall on that seam, outside the loop below.
  float jump = std::abs(after[0] - before[before.size() - 2]);
  for (size_t i = 2; i < after.size(); i += 2)
    jump = std::max(jump, std::abs(after[i] - after[i - 2]));
  // A hard cut would jump by 0.8. Steps under 0.01 need more than 80 frames to come down, and the
  // 2205 frames mixed after the stop leave ample room for that.
  EXPECT_LT(jump, 0.01f);
  EXPECT_LT(std::abs(after[after.size() - 2]), 1e-3f);
}

// The ring holds 8 commands and nothing mixes during the loop, so 8 of 20 plays are accepted and
// 12 return 0 and count as dropped. The four voices play no part in this.
TEST(Mixer, AFullCommandRingDropsInsteadOfBlocking) {
  Mixer m(4, 8);
  AudioClip clip = Constant(0.1f, 0.1);
  int accepted = 0;
  for (int i = 0; i < 20; ++i) accepted += m.Play(Req(clip)) != 0;
  EXPECT_EQ(accepted, 8);
  EXPECT_EQ(m.Dropped(), 12);
  MixFor(m, 0.01);
  EXPECT_NE(m.Play(Req(clip)), 0u);  // drained: room again
}

TEST(MixerSettings, CurvesJoinTheirPointsAndHoldBeyondTheEnds) {
  const std::vector<glm::vec2> curve{{1.0f, 1.0f}, {0.1f, 0.6f}, {0.5f, 0.8f}};  // unsorted
  struct Case {
    float x, expect;
  };
  // Inside the curve the values are linear: 0.3 lies halfway from 0.1 to 0.5 and gives 0.7, and
  // 0.75 lies halfway from 0.5 to 1 and gives 0.9. The fallback of -1 lies off the curve, so using
  // it by mistake would show.
  for (Case c :
       {Case{0.0f, 0.6f}, {0.1f, 0.6f}, {0.3f, 0.7f}, {0.75f, 0.9f}, {1.0f, 1.0f}, {3.0f, 1.0f}})
    EXPECT_NEAR(EvaluateCurve(curve, c.x, -1.0f), c.expect, 1e-5f) << c.x;
  // Only a curve without points returns the fallback.
  EXPECT_EQ(EvaluateCurve({}, 0.5f, 0.25f), 0.25f);

  // The shipped defaults: slow motion sounds slowed, not a tenth of the pitch.
  const TimeState slow = AudioMixerSettings{}.ForTimeScale(0.1f);
  EXPECT_GT(slow.pitch, 0.5f);
  EXPECT_LT(slow.pitch, 0.8f);
  EXPECT_LT(slow.cutoffHz, 2000.0f);
  // At normal speed the pitch must be exactly 1, or all world sounds would play slightly out of
  // tune.
  EXPECT_EQ(AudioMixerSettings{}.ForTimeScale(1.0f).pitch, 1.0f);
}

}  // namespace
}  // namespace engine::audio
