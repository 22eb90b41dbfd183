#pragma once
// How the sound follows the game clock, set by designers in content/audio/mixer.json (a data
// asset of type AudioMixerSettings). Each curve is a list of [timeScale, value] points, joined
// by straight lines and held flat beyond the ends. Slow motion should sound slowed, not broken:
// a tenth of the speed is a drop of some semitones, not a tenth of the pitch.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace engine::audio {

struct AudioMixerSettings {
  std::vector<glm::vec2> pitchByTimeScale{{0.0f, 0.6f}, {0.1f, 0.66f}, {0.5f, 0.86f}, {1.0f, 1.0f}};
  std::vector<glm::vec2> cutoffByTimeScale{
      {0.0f, 700.0f}, {0.1f, 900.0f}, {0.5f, 4000.0f}, {1.0f, 20000.0f}};
  std::vector<glm::vec2> musicGainByTimeScale{{0.0f, 0.5f}, {0.1f, 0.55f}, {1.0f, 1.0f}};
  float glideSeconds = 0.08f;  // how fast pitch, muffle and duck follow the time scale
  float effectsVolume = 1.0f;  // [0..1]
  float musicVolume = 1.0f;    // [0..1]
  float panHalfWidth = 8.0f;   // distance from the camera's line at which pan is full [wu]

  TimeState ForTimeScale(float timeScale) const;
};

/// A curve's value at `x` (the first point's value before it, the last's after it); `fallback`
/// for an empty curve.
float EvaluateCurve(const std::vector<glm::vec2>& points, float x, float fallback);

/// Reads the settings asset at `id`; defaults when the file does not exist, defaults and one log
/// line when it is broken.
AudioMixerSettings LoadMixerSettings(const std::string& id);

void RegisterAudioTypes();

}  // namespace engine::audio
