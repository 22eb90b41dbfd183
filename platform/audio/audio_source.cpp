/*
 * Turns a component's enable, disable and destroy calls into voice commands on the shared audio
 * service, holding the latest voice's id so Stop can end it.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/transform.h"

namespace engine::audio {

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
  AudioSystem& audio = Audio();
  // A loop has one voice; a one-shot may overlap its last play.
  if (loop) Stop();
  PlayOptions options;
  options.volume = volume;
  options.pitch = pitch;
  options.loop = loop;
  options.fadeInSeconds = fadeInSeconds;
  if (spatial && bus == Bus::Effects) options.pan = audio.PanOf(GetTransform().Position());
  voice_ = audio.Play(clip, bus, options);
}

void AudioSource::Stop() {
  if (!voice_) return;
  Audio().Stop(voice_, fadeOutSeconds);
  // Clearing the id makes an OnDestroy that follows OnDisable do nothing.
  voice_ = 0;
}

}  // namespace engine::audio
