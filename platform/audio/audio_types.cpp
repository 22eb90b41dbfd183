/*
 * Describes the audio component and the mixer settings to the reflection system, pairing each
 * field's text name with its member and a help text. Each builder chain ends in Register. The
 * names are what content uses, so renaming a string here affects content even when the C++ member
 * stays the same.
 */
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_settings.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace engine::audio {

// The private voice id is not listed, nor is its getter. Most fields are read when Play runs, so a
// change does not reach a voice already sounding; fadeOutSeconds is read at Stop.
void RegisterAudioTypes() {
  TypeBuilder<AudioSource>(
      "AudioSource",
      "A sound on an object: level music (loop, bus \"music\", playOnAwake), an ambient loop, or "
      "a one-shot played by name (Play). Stops with a short fade when switched off.")
      .Field("clip", &AudioSource::clip, "The sound (content/audio/*.wav).")
      .Field("bus", &AudioSource::bus,
             "\"effects\" and \"music\" follow slow motion (lower and muffled); \"interface\" "
             "never does.")
      .Field("loop", &AudioSource::loop, "Plays until stopped.")
      .Field("playOnAwake", &AudioSource::playOnAwake, "Plays whenever the object is enabled.")
      .Field("volume", &AudioSource::volume, "Linear gain. [>= 0]")
      .Field("pitch", &AudioSource::pitch, "Playback rate. [> 0]")
      .Field("spatial", &AudioSource::spatial,
             "Effects only: panned by the object's place left or right of the camera.")
      .Field("fadeInSeconds", &AudioSource::fadeInSeconds, "Fade at the start. [s]")
      .Field("fadeOutSeconds", &AudioSource::fadeOutSeconds, "Fade when stopped. [s]")
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Register();

  // The audio system works from its own copy of these settings, so an edited value is heard after
  // the next ApplySettings. PanOf treats a panHalfWidth below 0.1 as 0.1.
  TypeBuilder<AudioMixerSettings>(
      "AudioMixerSettings",
      "How sound follows the game clock (content/audio/mixer.json). Curves are [timeScale, value] "
      "points joined by lines.")
      .Field("pitchByTimeScale", &AudioMixerSettings::pitchByTimeScale,
             "Pitch of world effects and music by time scale (1 at 1).")
      .Field("cutoffByTimeScale", &AudioMixerSettings::cutoffByTimeScale,
             "Low-pass cutoff on world effects and music by time scale. [Hz]")
      .Field("musicGainByTimeScale", &AudioMixerSettings::musicGainByTimeScale,
             "Music volume by time scale (the duck).")
      .Field("glideSeconds", &AudioMixerSettings::glideSeconds,
             "How fast pitch, muffle and duck follow a change of time scale. [s]")
      .Field("effectsVolume", &AudioMixerSettings::effectsVolume, "Effects bus volume. [0..1]")
      .Field("musicVolume", &AudioMixerSettings::musicVolume, "Music bus volume. [0..1]")
      .Field("panHalfWidth", &AudioMixerSettings::panHalfWidth,
             "Distance across the screen from the camera at which a sound is fully to one "
             "side. [wu]")
      .Register();
}

}  // namespace engine::audio
