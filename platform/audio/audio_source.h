#pragma once
// A sound that lives on an object: music for a level (loop on the music bus, playing on
// enable), an ambient loop, or a one-shot that content calls by name (Play from a button,
// an animation event or a delayed call). It stops, with a short fade, when its object is
// switched off or destroyed.

#include "platform/audio/audio_system.h"
#include "platform/core/component.h"

namespace engine::audio {

class AudioSource : public Component {
 public:
  Sound clip;
  Bus bus = Bus::Effects;
  bool loop = false;
  bool playOnAwake = false;  // plays at every enable
  float volume = 1.0f;       // [>= 0]
  float pitch = 1.0f;        // [> 0]
  bool spatial = true;       // effects: panned by the object's place on screen
  float fadeInSeconds = 0.0f;
  float fadeOutSeconds = 0.05f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void Stop();
  /// The voice of the last Play (it may have ended since).
  VoiceId Voice() const { return voice_; }

 private:
  VoiceId voice_ = 0;
};

}  // namespace engine::audio
