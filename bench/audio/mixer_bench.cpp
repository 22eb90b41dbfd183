// The mixer's cost per second of sound, as a fraction of real time: each iteration mixes one
// second, so its time is the work per second of audio (10 ms is 1 % of one core).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

namespace engine::audio {
namespace {

AudioClip Tone(double freq, double seconds, int channels) {
  AudioClip c;
  c.channels = channels;
  const size_t n = static_cast<size_t>(seconds * kSampleRate);
  for (size_t i = 0; i < n; ++i)
    for (int ch = 0; ch < channels; ++ch)
      c.samples.push_back(0.2f *
                          static_cast<float>(std::sin(6.283185307 * freq * i / kSampleRate)));
  return c;
}

/// `voices` looping voices, half of them on the slowed and muffled world bus, pitched apart so
/// none reads in step; mixed in device-sized blocks.
void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool slowMotion = state.range(1) != 0;
  AudioClip mono = Tone(440, 1.3, 1), stereo = Tone(330, 0.9, 2);
  Mixer mixer(voices);
  for (int i = 0; i < voices; ++i) {
    PlayRequest r;
    r.clip = i % 3 == 0 ? &stereo : &mono;
    r.bus = i % 2 ? Bus::Effects : (i % 4 == 0 ? Bus::Music : Bus::Interface);
    r.loop = true;
    r.params.pitch = 0.8f + 0.013f * i;
    r.params.pan = -1.0f + 2.0f * i / voices;
    r.params.volume = 0.1f;
    mixer.Play(r);
  }
  TimeState t;
  if (slowMotion) {
    t.pitch = 0.66f;
    t.cutoffHz = 900.0f;
    t.musicGain = 0.55f;
  }
  mixer.SetTimeState(t);
  constexpr int kDeviceBlock = 512;
  std::vector<float> out(kDeviceBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kSampleRate; done += kDeviceBlock) {
      mixer.Mix(out.data(), kDeviceBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["voices"] = mixer.ActiveVoices();
  // Seconds of work per second of audio (shown as a time: 7ms is 0.7 % of real time).
  state.counters["workPerAudioSecond"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond)
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::audio

BENCHMARK_MAIN();
