#pragma once
// The mixer: a fixed set of voices summed into three groups (world effects, music, interface),
// with the world's time state (slow-motion pitch, muffle and music duck) applied to the first
// two, bus gains, and a peak limiter so the output never passes full scale.
//
// Threads: the game thread calls the command methods (Play, Stop, Set..., StopAll); one mixing
// thread calls Mix. Commands travel through a lock-free ring, so Mix never allocates or
// waits. Clips must outlive every voice that plays them (the audio system keeps them).

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/bus.h"
#include "platform/audio/command_queue.h"

namespace engine::audio {

using VoiceId = uint32_t;  // 0: no voice

struct VoiceParams {
  float volume = 1.0f;  // linear gain [>= 0]
  float pitch = 1.0f;   // playback rate [> 0]
  float pan = 0.0f;     // -1 left .. 1 right, equal power
};

struct PlayRequest {
  const AudioClip* clip = nullptr;
  Bus bus = Bus::Effects;
  bool loop = false;
  VoiceParams params;
  float fadeInSeconds = 0.0f;
};

/// The world's time state as the sound hears it.
struct TimeState {
  float pitch = 1.0f;          // multiplies the pitch of world effects and music
  float cutoffHz = 20000.0f;   // low-pass on world effects and music
  float musicGain = 1.0f;      // the music's duck
  float glideSeconds = 0.08f;  // how fast the above follow a change
};

class Mixer {
 public:
  static constexpr int kDefaultVoices = 32;
  static constexpr int kBlock = 64;  // frames between parameter updates

  explicit Mixer(int maxVoices = kDefaultVoices, size_t queueCapacity = 1024);

  // ---- Game thread ----
  /// Starts a voice; when all are busy, the quietest (then the oldest) voice of the same or a
  /// lesser kind is stolen: music loops are taken only by music. 0 if the command ring is full.
  VoiceId Play(const PlayRequest& request);
  void Stop(VoiceId voice, float fadeSeconds = 0.0f);
  void Set(VoiceId voice, const VoiceParams& params);
  /// A bus's volume; it glides there over 20 ms unless `immediate` (a mute set at start-up).
  void SetBusGain(Bus bus, float gain, bool immediate = false);
  void SetTimeState(const TimeState& state);
  void StopAll();
  /// Commands refused because the ring was full.
  int Dropped() const { return dropped_.load(std::memory_order_relaxed); }
  int MaxVoices() const { return static_cast<int>(voices_.size()); }

  // ---- Mixing thread ----
  /// Writes `frames` stereo frames (interleaved) of the mix.
  void Mix(float* out, int frames);
  /// Applies the pending commands without producing sound and silences every voice (an
  /// output that has no device).
  void Discard();
  int ActiveVoices() const;
  bool IsPlaying(VoiceId voice) const;
  /// Voices started so far and voices stolen to make room (mixing-thread counters).
  int64_t Started() const { return started_; }
  int64_t Stolen() const { return stolen_; }

 private:
  enum class CommandType : uint8_t { Play, Stop, Set, BusGain, Time, StopAll };
  struct Command {
    CommandType type = CommandType::Play;
    VoiceId id = 0;
    PlayRequest play;
    VoiceParams params;
    float value = 0.0f;
    Bus bus = Bus::Effects;
    TimeState time;
    bool immediate = false;
  };
  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    Bus bus = Bus::Effects;
    bool loop = false;
    double position = 0.0;  // in clip frames
    VoiceParams params;
    float fade = 1.0f;                 // envelope of fades in and out
    float fadeStep = 0.0f;             // per frame; the voice ends when a fade out reaches 0
    float gainL = 0.0f, gainR = 0.0f;  // last block's pan gains (ramped from)
    float lastL = 0.0f, lastR = 0.0f;  // last output, faded out when the voice is cut short
    int64_t serial = 0;                // start order
    bool started = false;              // gains ramp from the first block's value
  };
  struct Smoothed {
    float value, target;
  };
  struct LowPass {
    float a1L = 0, a1R = 0, a2L = 0, a2R = 0;  // two one-pole stages per channel
  };

  void Apply(const Command& c);
  void Start(const Command& c);
  Voice* Find(VoiceId id);
  void Release(Voice& v);  // ends a voice, keeping its last sample to fade out
  void MixVoice(Voice& v, float* group, int frames, float rate);
  void Filter(LowPass& f, float* buffer, int frames, float a);

  CommandQueue<Command> queue_;
  std::atomic<VoiceId> nextId_{1};
  std::atomic<int> dropped_{0};

  std::vector<Voice> voices_;
  int64_t serial_ = 0;
  int64_t started_ = 0;
  int64_t stolen_ = 0;
  std::array<Smoothed, 3> busGain_{{{1, 1}, {1, 1}, {1, 1}}};
  Smoothed pitch_{1, 1}, cutoff_{20000, 20000}, duck_{1, 1};
  float glideSeconds_ = 0.08f;
  LowPass worldFilter_, musicFilter_;
  float residualL_ = 0, residualR_ = 0;  // tails of voices cut short, decaying fast
  float limiterGain_ = 1.0f;
  std::array<float, kBlock * 2> world_{}, music_{}, ui_{};
};

}  // namespace engine::audio
