/*
 * Sits between game code and the mixer. A play call works out volume, pitch spread and pan,
 * retains the clip, then queues a request; settings and mute changes become bus gains. EndFrame
 * forwards time-scale changes and then serves the output: a device pulls samples by itself, a
 * stepped output is mixed right there, and with no output the commands are discarded. Opening the
 * device or a file first closes whatever was open, sink included, so a sink has to be set
 * afterwards.
 */
#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/engine_context.h"
#include "platform/core/host_page.h"
#include "platform/core/log.h"

namespace engine::audio {
namespace {

// Runs on SDL's thread and touches nothing but the mixer. SDL counts bytes and Mix counts stereo
// frames of 8 bytes, so 4096 bytes are 512 frames.
void DeviceCallback(void* user, Uint8* stream, int bytes) {
  static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                 bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

// Unknown text returns false and leaves `out` as it was.
bool ParseMute(const std::string& text, MuteState& out) {
  if (text == "music")
    out = {true, false};
  else if (text == "effects")
    out = {false, true};
  else if (text == "all")
    out = {true, true};
  else
    return false;
  return true;
}

AudioSystem::AudioSystem(int maxVoices) : mixer_(std::make_unique<Mixer>(maxVoices)) {
  ApplyBusGains(true);
}

// The output must close before the members go: the device callback still reads the mixer and the
// retained clips until then.
AudioSystem::~AudioSystem() { CloseOutput(); }

bool AudioSystem::OpenDevice() {
  CloseOutput();
  if (!HasHostPage()) {
    LogInfo("no audio device (no web page): the game plays silent");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogInfo(std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
    return false;
  }
  // Remembers that the subsystem was started, so CloseOutput pairs it with exactly one quit.
  sdlAudio_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms
  want.callback = DeviceCallback;
  want.userdata = mixer_.get();
  SDL_AudioSpec have{};
  // SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    LogInfo(std::string("no audio device (") + SDL_GetError() + "): the game plays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    return false;
  }
  output_ = OutputKind::Device;
  // SDL opens a device paused; without this call the callback would never run.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool AudioSystem::OpenFile(const std::filesystem::path& file, std::string& error) {
  CloseOutput();
  if (!file_.Open(file, 2, kSampleRate)) {
    error = "cannot write " + file.string();
    return false;
  }
  output_ = OutputKind::Stepped;
  return true;
}

void AudioSystem::SetFrameSink(std::function<void(std::span<const float>)> sink) {
  sink_ = std::move(sink);
  // An open file keeps its Stepped output and feeds the sink too. With a device open the sink is
  // stored but not called.
  if (sink_ && output_ == OutputKind::None) output_ = OutputKind::Stepped;
}

void AudioSystem::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool AudioSystem::CloseOutput() {
  bool ok = true;
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
  if (file_.IsOpen()) ok = file_.Close();
  sink_ = nullptr;
  output_ = OutputKind::None;
  return ok;
}

// A random pitch factor within 1 ± variance: with variance 0.1, u = 0.75 gives 1.05. The top 24
// bits fit a float exactly, so u stays below 1.
float AudioSystem::Spread(float variance) {
  if (variance <= 0.0f) return 1.0f;
  // xorshift: the sound's own generator, so the game's random sequence is untouched.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  const float u = (random_ >> 8) / static_cast<float>(1u << 24);  // 0..1
  return 1.0f + (u * 2.0f - 1.0f) * variance;
}

VoiceId AudioSystem::Play(const Sound& sound, Bus bus, const PlayOptions& options) {
  if (!sound.clip) return 0;
  // The mixer gets a raw pointer and may read it long after this call, so the shared pointer is
  // kept here first. A clip played again is stored once.
  retained_.insert(sound.clip);
  PlayRequest r;
  r.clip = sound.clip.get();
  r.bus = bus;
  r.loop = options.loop;
  r.params.volume = sound.volume * options.volume;
  r.params.pitch = options.pitch * Spread(sound.pitchVariance);
  r.params.pan = options.pan;
  r.fadeInSeconds = options.fadeInSeconds;
  return mixer_->Play(r);
}

void AudioSystem::Stop(VoiceId voice, float fadeSeconds) { mixer_->Stop(voice, fadeSeconds); }
void AudioSystem::Set(VoiceId voice, const VoiceParams& params) { mixer_->Set(voice, params); }

VoiceId AudioSystem::PlayAt(const Sound& sound, glm::vec3 where, float volume) {
  PlayOptions options;
  options.volume = volume;
  options.pan = PanOf(where);
  return Play(sound, Bus::Effects, options);
}

VoiceId AudioSystem::PlayInterface(const Sound& sound, float volume) {
  PlayOptions options;
  options.volume = volume;
  return Play(sound, Bus::Interface, options);
}

void AudioSystem::ApplySettings(const AudioMixerSettings& settings) {
  settings_ = settings;
  // Forgets the last state sent, so the next EndFrame sends the new curves' values to the mixer
  // again.
  sentTime_.reset();
  // Before the first frame the gains jump to their values, so a start-up mute is not heard fading
  // down; later changes glide.
  ApplyBusGains(!frameSeen_);
}

void AudioSystem::SetMute(MuteState mute) {
  userMute_ = mute;
  ApplyBusGains(!frameSeen_);
}

void AudioSystem::SetMuteOverride(std::optional<MuteState> mute) {
  muteOverride_ = mute;
  ApplyBusGains(!frameSeen_);
}

void AudioSystem::ApplyBusGains(bool immediate) {
  const MuteState m = EffectiveMute();
  mixer_->SetBusGain(Bus::Effects, m.effects ? 0.0f : settings_.effectsVolume, immediate);
  mixer_->SetBusGain(Bus::Music, m.music ? 0.0f : settings_.musicVolume, immediate);
}

void AudioSystem::SetListener(glm::vec3 position, glm::vec3 right) {
  listener_ = position;
  const float len = glm::length(right);
  // A near-zero vector has no direction, so the previous one stays.
  if (len > 1e-6f) listenerRight_ = right / len;
}

// Projects the offset from the listener onto screen-right. With a half width of 10, a sound 5 to
// the right gives 0.35 and one 15 away gives 0.7.
float AudioSystem::PanOf(glm::vec3 where) const {
  const float across = glm::dot(where - listener_, listenerRight_);
  const float width = std::max(0.1f, settings_.panHalfWidth);
  // Never hard to one side: a cut at the screen's edge still reaches both ears.
  return std::clamp(across / width, -1.0f, 1.0f) * 0.7f;
}

void AudioSystem::EndFrame(double realTime, float timeScale) {
  frameSeen_ = true;
  const TimeState t = settings_.ForTimeScale(timeScale);
  // Sends the state only when it changed, which spares the command ring.
  if (!sentTime_ || sentTime_->pitch != t.pitch || sentTime_->cutoffHz != t.cutoffHz ||
      sentTime_->musicGain != t.musicGain || sentTime_->glideSeconds != t.glideSeconds) {
    mixer_->SetTimeState(t);
    sentTime_ = t;
  }
  switch (output_) {
    case OutputKind::Device:
      return;
    case OutputKind::None:
      // Nothing else empties the ring here, so without this it would fill up and refuse commands.
      mixer_->Discard();
      return;
    case OutputKind::Stepped: {
      const int64_t target = std::llround(realTime * kSampleRate);
      // Counts from the total clock, so rounding errors do not add up: 0.01 s makes 441 frames,
      // and a next call at 0.0205 s (target 904) makes 463.
      const int64_t frames = target - framesMixed_;
      if (frames <= 0) return;
      buffer_.resize(static_cast<size_t>(frames) * 2);
      mixer_->Mix(buffer_.data(), static_cast<int>(frames));
      framesMixed_ = target;
      if (file_.IsOpen()) file_.Write(buffer_);
      if (sink_) sink_(buffer_);
      return;
    }
  }
}

AudioSystem& Audio() { return Running().Get<AudioSystem>(); }

// The new mixer numbers voices from 1 again, so an id kept from the old service may name another
// sound.
void ResetAudio(int maxVoices) {
  EngineContext& context = Running();
  context.Remove<AudioSystem>();
  context.Emplace<AudioSystem>(maxVoices);
}

}  // namespace engine::audio
