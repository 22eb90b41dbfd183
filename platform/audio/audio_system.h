#pragma once
// The game's one sound service: plays sounds on the mixer, keeps the clips alive, turns the
// time scale into the world's pitch, muffle and music duck, applies mute, and feeds an output:
//   none     no sound (headless default): commands are dropped at the end of every frame;
//   device   SDL's audio device pulls the mix on its own thread;
//   stepped  the mix is made at the end of each frame for exactly the frame's share of the
//            real clock, and written to a WAV file (--audio-out) or handed to a sink (tests),
//            so the same input gives the same samples.
// All methods are for the game thread.

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/mixer_settings.h"
#include "platform/audio/sound.h"
#include "platform/audio/wav_file.h"

namespace engine::audio {

struct MuteState {
  bool music = false;
  bool effects = false;
  bool operator==(const MuteState&) const = default;
};
/// "music", "effects" or "all".
bool ParseMute(const std::string& text, MuteState& out);

struct PlayOptions {
  float volume = 1.0f;
  float pitch = 1.0f;
  float pan = 0.0f;
  bool loop = false;
  float fadeInSeconds = 0.0f;
};

enum class OutputKind { None, Device, Stepped };

class AudioSystem {
 public:
  explicit AudioSystem(int maxVoices = Mixer::kDefaultVoices);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // ---- Outputs ----
  /// Plays to the default audio device. False (and one log line) when there is none: the
  /// game goes on silent.
  bool OpenDevice();
  /// Writes the mix to a 16-bit stereo WAV in step with the frames.
  bool OpenFile(const std::filesystem::path& file, std::string& error);
  /// Hands each frame's mix to `sink` (stereo, interleaved) in step with the frames.
  void SetFrameSink(std::function<void(std::span<const float>)> sink);
  /// Stops the device or finishes the file. False when the file could not be written.
  bool CloseOutput();
  OutputKind Output() const { return output_; }
  /// The app in the background: the device stops pulling until it comes back.
  void SetPaused(bool paused);

  // ---- Playing ----
  /// Starts `sound` on `bus`; its volume and pitch spread combine with the options. 0 when
  /// the sound is empty.
  VoiceId Play(const Sound& sound, Bus bus, const PlayOptions& options = {});
  void Stop(VoiceId voice, float fadeSeconds = 0.0f);
  void Set(VoiceId voice, const VoiceParams& params);
  /// A world effect panned by where it happens, seen from the camera.
  VoiceId PlayAt(const Sound& sound, glm::vec3 where, float volume = 1.0f);
  /// An interface sound (clicks, stings): never slowed or muffled.
  VoiceId PlayInterface(const Sound& sound, float volume = 1.0f);

  // ---- Settings ----
  void ApplySettings(const AudioMixerSettings& settings);
  const AudioMixerSettings& Settings() const { return settings_; }
  /// The player's choice (kept by the game in the save store).
  void SetMute(MuteState mute);
  /// A choice for this run only (--mute), over the player's while set.
  void SetMuteOverride(std::optional<MuteState> mute);
  MuteState UserMute() const { return userMute_; }
  MuteState EffectiveMute() const { return muteOverride_ ? *muteOverride_ : userMute_; }
  /// Where the camera is and which way is screen-right.
  void SetListener(glm::vec3 position, glm::vec3 right);
  float PanOf(glm::vec3 where) const;

  // ---- The frame ----
  /// End of a frame: the time scale now, the real clock after the frame.
  void EndFrame(double realTime, float timeScale);

  Mixer& GetMixer() { return *mixer_; }
  int64_t FramesMixed() const { return framesMixed_; }

 private:
  void ApplyBusGains(bool immediate);
  float Spread(float variance);

  std::unique_ptr<Mixer> mixer_;
  OutputKind output_ = OutputKind::None;
  uint32_t device_ = 0;
  bool sdlAudio_ = false;
  WavWriter file_;
  std::function<void(std::span<const float>)> sink_;
  std::vector<float> buffer_;
  int64_t framesMixed_ = 0;
  bool frameSeen_ = false;
  std::optional<TimeState> sentTime_;

  AudioMixerSettings settings_;
  MuteState userMute_;
  std::optional<MuteState> muteOverride_;
  glm::vec3 listener_{0.0f};
  glm::vec3 listenerRight_{0.0f, 0.0f, 1.0f};
  uint32_t random_ = 0x9E3779B9u;
  std::set<ClipPtr> retained_;  // every clip a voice may still read
};

/// The running engine context's sound service; an error when its owner installed none.
AudioSystem& Audio();
/// Gives the running context a fresh service with nothing playing and no output (the old one
/// is closed).
void ResetAudio(int maxVoices = Mixer::kDefaultVoices);

}  // namespace engine::audio
