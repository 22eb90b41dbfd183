/*
 * Turns queued commands into samples. The command methods fill a Command and push it; no voice
 * changes until Mix or Discard pops it, in push order. Mix then works in blocks of up to 64
 * frames: it glides pitch, cutoff, duck and bus gains, sums the voices into world, music and
 * interface buffers, low-passes the first two, and finally applies the gains, the tails of cut
 * voices and the limiter. Voices, smoothed values and filter state belong to the mixing side, and
 * the ring is how the game thread reaches them.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

constexpr float kLimit = 0.97f;            // the limiter's ceiling, just under full scale
constexpr float kBusGlideSeconds = 0.02f;  // volume and mute changes without a click
constexpr float kLimiterRelease = 0.15f;   // seconds
constexpr float kResidualDecay = 0.995f;   // per frame: about 5 ms for a cut-short voice
// At or above this cutoff the low-pass is skipped. The default of 20000 Hz lies above it, so
// normal speed is unfiltered.
constexpr float kBypassHz = 19000.0f;

// The share of the remaining distance to cover in `frames`, for an exponential glide with time
// constant `seconds`. 64 frames at 0.08 s give about 0.018; zero or less gives 1, a jump.
float Approach(float seconds, int frames) {
  if (seconds <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-static_cast<float>(frames) / (seconds * kSampleRate));
}

bool FollowsTime(Bus bus) { return bus != Bus::Interface; }

}  // namespace

Mixer::Mixer(int maxVoices, size_t queueCapacity)
    : queue_(queueCapacity), voices_(static_cast<size_t>(std::max(1, maxVoices))) {}

VoiceId Mixer::Play(const PlayRequest& request) {
  // Refusing empty clips here also guarantees MixVoice a length above zero, which its wrap and
  // sample reads rely on.
  if (!request.clip || request.clip->Frames() == 0) return 0;
  Command c;
  c.type = CommandType::Play;
  // The id is chosen on the calling side, so the caller can send Stop or Set at once; the ring's
  // order puts them after the Play.
  c.id = nextId_.fetch_add(1, std::memory_order_relaxed);
  c.play = request;
  if (!queue_.Push(c)) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
  return c.id;
}

void Mixer::Stop(VoiceId voice, float fadeSeconds) {
  if (!voice) return;
  Command c;
  c.type = CommandType::Stop;
  c.id = voice;
  c.value = fadeSeconds;
  if (!queue_.Push(c)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::Set(VoiceId voice, const VoiceParams& params) {
  if (!voice) return;
  Command c;
  c.type = CommandType::Set;
  c.id = voice;
  c.params = params;
  if (!queue_.Push(c)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::SetBusGain(Bus bus, float gain, bool immediate) {
  Command c;
  c.type = CommandType::BusGain;
  c.bus = bus;
  c.immediate = immediate;
  c.value = std::max(0.0f, gain);
  if (!queue_.Push(c)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::SetTimeState(const TimeState& state) {
  Command c;
  c.type = CommandType::Time;
  c.time = state;
  if (!queue_.Push(c)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::StopAll() {
  Command c;
  c.type = CommandType::StopAll;
  if (!queue_.Push(c)) dropped_.fetch_add(1, std::memory_order_relaxed);
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.id != 0;
  return n;
}

// A Play still waiting in the ring counts as not playing.
bool Mixer::IsPlaying(VoiceId voice) const {
  if (!voice) return false;
  for (const Voice& v : voices_)
    if (v.id == voice) return true;
  return false;
}

// Null once a voice has ended, which makes a late Stop or Set harmless. Free slots have id 0, so
// callers must not search for 0.
Mixer::Voice* Mixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Cutting a waveform at once would click. The last output moves into the shared residual, which
// Mix fades out, and the slot is free again.
void Mixer::Release(Voice& v) {
  residualL_ += v.lastL;
  residualR_ += v.lastR;
  v = Voice{};
}

void Mixer::Start(const Command& c) {
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.id) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Steal the voice that will be missed least: the quietest, then the oldest. Effects never
    // take a music loop.
    for (Voice& v : voices_) {
      if (c.play.bus != Bus::Music && v.bus == Bus::Music) continue;
      if (!slot) {
        slot = &v;
        continue;
      }
      // Loudness here is volume times fade: a voice at 0.8 halfway through a fade (0.4) is taken
      // before one at a steady 0.5. Pan and bus gain do not count.
      const float a = v.params.volume * v.fade, b = slot->params.volume * slot->fade;
      if (a < b || (a == b && v.serial < slot->serial)) slot = &v;
    }
    // Every slot holds music and the request is not music, so it is dropped; its id never sounds.
    if (!slot) return;
    Release(*slot);
    ++stolen_;
  }
  Voice& v = *slot;
  v.id = c.id;
  v.clip = c.play.clip;
  v.bus = c.play.bus;
  v.loop = c.play.loop;
  v.params = c.play.params;
  v.params.pitch = std::max(0.01f, v.params.pitch);
  v.serial = ++serial_;
  // A free slot was reset to fade 1 and step 0, so without a fade-in the voice starts at full
  // level.
  if (c.play.fadeInSeconds > 0.0f) {
    v.fade = 0.0f;
    v.fadeStep = 1.0f / (c.play.fadeInSeconds * kSampleRate);
  }
  ++started_;
}

void Mixer::Apply(const Command& c) {
  switch (c.type) {
    case CommandType::Play:
      Start(c);
      break;
    case CommandType::Stop:
      if (Voice* v = Find(c.id)) {
        // The step is sized for a fall from 1: 0.05 s is 2205 frames. A voice at fade 0.5
        // therefore ends in half the time. Zero seconds cuts it through Release.
        if (c.value > 0.0f)
          v->fadeStep = -1.0f / (c.value * kSampleRate);
        else
          Release(*v);
      }
      break;
    case CommandType::Set:
      if (Voice* v = Find(c.id)) {
        v->params = c.params;
        v->params.pitch = std::max(0.01f, v->params.pitch);
      }
      break;
    case CommandType::BusGain:
      busGain_[static_cast<size_t>(c.bus)].target = c.value;
      if (c.immediate) busGain_[static_cast<size_t>(c.bus)].value = c.value;
      break;
    case CommandType::Time:
      // These are targets; Mix moves the values towards them. The floor on pitch keeps playback
      // moving forward.
      pitch_.target = std::max(0.01f, c.time.pitch);
      cutoff_.target = std::clamp(c.time.cutoffHz, 20.0f, 20000.0f);
      duck_.target = std::max(0.0f, c.time.musicGain);
      glideSeconds_ = std::max(0.0f, c.time.glideSeconds);
      break;
    case CommandType::StopAll:
      for (Voice& v : voices_)
        if (v.id) Release(v);
      break;
  }
}

// Commands are applied before the voices are cleared, so bus gains and time targets stay current
// for a later output.
void Mixer::Discard() {
  Command c;
  while (queue_.Pop(c)) Apply(c);
  for (Voice& v : voices_) v = Voice{};
  residualL_ = residualR_ = 0.0f;
}

void Mixer::MixVoice(Voice& v, float* group, int frames, float rate) {
  const AudioClip& clip = *v.clip;
  const float* s = clip.samples.data();
  const int64_t n = clip.Frames();
  const bool stereo = clip.channels == 2;

  const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
  // Maps pan -1..1 to an angle of 0 to 90 degrees. Centre gives about 0.707 on both sides, so
  // total power stays the same across the range.
  const float angle = (pan + 1.0f) * static_cast<float>(std::numbers::pi / 4.0);
  const float volume = std::max(0.0f, v.params.volume);
  const float targetL = std::cos(angle) * volume, targetR = std::sin(angle) * volume;
  // The first block starts at its target gain, so the attack of a sound is not softened by a ramp
  // from zero.
  if (!v.started) {
    v.gainL = targetL;
    v.gainR = targetR;
    v.started = true;
  }
  const float dL = (targetL - v.gainL) / frames, dR = (targetR - v.gainR) / frames;
  float gL = v.gainL, gR = v.gainR;
  // Clip frames per output frame: pitch 1 at a world rate of 0.5 steps by 0.5, so the clip lasts
  // twice as long and sounds an octave lower.
  const double step = static_cast<double>(v.params.pitch) * rate;

  for (int i = 0; i < frames; ++i) {
    if (v.position >= static_cast<double>(n)) {
      if (!v.loop) {
        Release(v);
        return;
      }
      // Keeps the fraction past the end, so the loop stays in time, and copes with a step longer
      // than the clip.
      v.position = std::fmod(v.position, static_cast<double>(n));
    }
    const int64_t i0 = static_cast<int64_t>(v.position);
    // The last frame blends into frame 0 in a loop; a one-shot has no next frame and repeats its
    // last.
    const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
    const float t = static_cast<float>(v.position - static_cast<double>(i0));
    float l, r;
    if (stereo) {
      l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
      r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
    } else {
      l = r = s[i0] + (s[i1] - s[i0]) * t;
    }
    gL += dL;
    gR += dR;
    // The old fade is used for this frame and then stepped. A fade-in thus outputs one silent
    // frame but is already above zero at the end check below, which would otherwise free it.
    const float f = v.fade;
    if (v.fadeStep != 0.0f) {
      v.fade += v.fadeStep;
      if (v.fade >= 1.0f) {
        v.fade = 1.0f;
        v.fadeStep = 0.0f;
      }
    }
    const float outL = l * gL * f, outR = r * gR * f;
    group[2 * i] += outL;
    group[2 * i + 1] += outR;
    v.lastL = outL;
    v.lastR = outR;
    v.position += step;
    if (v.fade <= 0.0f) {
      v = Voice{};  // faded out: its last output was already near zero
      return;
    }
  }
  v.gainL = targetL;
  v.gainR = targetR;
}

void Mixer::Filter(LowPass& f, float* buffer, int frames, float a) {
  // While bypassed the state follows the input, so the filter starts from the current signal when
  // the cutoff drops, without a jump.
  if (a >= 1.0f) {
    for (int i = 0; i < frames; ++i) {
      f.a1L = f.a2L = buffer[2 * i];
      f.a1R = f.a2R = buffer[2 * i + 1];
    }
    return;
  }
  for (int i = 0; i < frames; ++i) {
    f.a1L += a * (buffer[2 * i] - f.a1L);
    f.a2L += a * (f.a1L - f.a2L);
    f.a1R += a * (buffer[2 * i + 1] - f.a1R);
    f.a2R += a * (f.a1R - f.a2R);
    buffer[2 * i] = f.a2L;
    buffer[2 * i + 1] = f.a2R;
  }
  // Silence decays into denormals, which are slow on most processors.
  for (float* s : {&f.a1L, &f.a1R, &f.a2L, &f.a2R})
    if (std::abs(*s) < 1e-20f) *s = 0.0f;
}

void Mixer::Mix(float* out, int frames) {
  Command c;
  while (queue_.Pop(c)) Apply(c);

  const float release = Approach(kLimiterRelease, 1);
  // The group buffers hold one block, so 512 frames take eight passes. The glides use the real
  // block length, so a short last block moves less.
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    // Parameters move once a block, towards their targets.
    const float glide = Approach(glideSeconds_, n);
    pitch_.value += (pitch_.target - pitch_.value) * glide;
    cutoff_.value += (cutoff_.target - cutoff_.value) * glide;
    const float duck0 = duck_.value;
    duck_.value += (duck_.target - duck_.value) * glide;
    std::array<float, 3> gain0{}, gain1{};
    const float busGlide = Approach(kBusGlideSeconds, n);
    for (size_t b = 0; b < 3; ++b) {
      gain0[b] = busGain_[b].value;
      busGain_[b].value += (busGain_[b].target - busGain_[b].value) * busGlide;
      if (std::abs(busGain_[b].value - busGain_[b].target) < 1e-5f)
        busGain_[b].value = busGain_[b].target;
      gain1[b] = busGain_[b].value;
    }
    // The duck is folded into both ends of the music gain, so the two ramp together.
    gain0[1] *= duck0;
    gain1[1] *= duck_.value;

    std::fill(world_.begin(), world_.begin() + 2 * n, 0.0f);
    std::fill(music_.begin(), music_.begin() + 2 * n, 0.0f);
    std::fill(ui_.begin(), ui_.begin() + 2 * n, 0.0f);
    for (Voice& v : voices_) {
      if (!v.id) continue;
      float* group = v.bus == Bus::Music       ? music_.data()
                     : v.bus == Bus::Interface ? ui_.data()
                                               : world_.data();
      MixVoice(v, group, n, FollowsTime(v.bus) ? pitch_.value : 1.0f);
    }
    // One-pole coefficient for the cutoff: 1000 Hz gives about 0.133, and a lower cutoff gives a
    // smaller value and a duller sound.
    const float a = cutoff_.value >= kBypassHz
                        ? 1.0f
                        : 1.0f - std::exp(-2.0f * static_cast<float>(std::numbers::pi) *
                                          cutoff_.value / kSampleRate);
    Filter(worldFilter_, world_.data(), n, a);
    Filter(musicFilter_, music_.data(), n, a);

    float* o = out + 2 * done;
    for (int i = 0; i < n; ++i) {
      // Reaches exactly 1 on the last frame, where the next block's ramp begins, so the gain has
      // no step between blocks.
      const float t = (i + 1) / static_cast<float>(n);
      const float gw = gain0[0] + (gain1[0] - gain0[0]) * t;
      const float gm = gain0[1] + (gain1[1] - gain0[1]) * t;
      // Interface sounds follow the effects volume and mute.
      const float gu = gain0[0] * gain0[2] + (gain1[0] * gain1[2] - gain0[0] * gain0[2]) * t;
      float l = world_[2 * i] * gw + music_[2 * i] * gm + ui_[2 * i] * gu + residualL_;
      float r = world_[2 * i + 1] * gw + music_[2 * i + 1] * gm + ui_[2 * i + 1] * gu + residualR_;
      residualL_ *= kResidualDecay;
      residualR_ *= kResidualDecay;
      const float peak = std::max(std::abs(l), std::abs(r));
      // The gain drops at once and recovers slowly: a peak of 1.94 sets it to 0.5, which outputs
      // 0.97. Both channels share it, so the stereo image does not shift.
      if (peak * limiterGain_ > kLimit)
        limiterGain_ = kLimit / peak;
      else
        limiterGain_ += (1.0f - limiterGain_) * release;
      o[2 * i] = std::clamp(l * limiterGain_, -1.0f, 1.0f);
      o[2 * i + 1] = std::clamp(r * limiterGain_, -1.0f, 1.0f);
    }
    done += n;
  }
  if (std::abs(residualL_) < 1e-7f) residualL_ = 0.0f;
  if (std::abs(residualR_) < 1e-7f) residualR_ = 0.0f;
}

}  // namespace engine::audio
