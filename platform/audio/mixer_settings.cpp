/*
 * Samples designer curves to turn a time scale into pitch, cutoff and music gain, and loads those
 * curves from a content asset. LoadMixerSettings always yields usable settings, falling back to
 * the struct's defaults.
 */
#include "platform/audio/mixer_settings.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/content.h"
#include "platform/core/log.h"

namespace engine::audio {

float EvaluateCurve(const std::vector<glm::vec2>& points, float x, float fallback) {
  if (points.empty()) return fallback;
  // Sorting a copy lets points be listed in any order and leaves the caller's vector alone.
  std::vector<glm::vec2> sorted = points;
  std::sort(sorted.begin(), sorted.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
  if (x <= sorted.front().x) return sorted.front().y;
  if (x >= sorted.back().x) return sorted.back().y;
  for (size_t i = 1; i < sorted.size(); ++i) {
    const glm::vec2 a = sorted[i - 1], b = sorted[i];
    if (x <= b.x) {
      const float span = b.x - a.x;
      // With points (0.1, 0.66) and (0.5, 0.86), x = 0.3 gives 0.66 + 0.20 * 0.2 / 0.4 = 0.76.
      return span <= 0.0f ? b.y : a.y + (b.y - a.y) * (x - a.x) / span;
    }
  }
  // A NaN x fails each comparison above and ends up here.
  return sorted.back().y;
}

TimeState AudioMixerSettings::ForTimeScale(float timeScale) const {
  TimeState t;
  t.pitch = EvaluateCurve(pitchByTimeScale, timeScale, 1.0f);
  t.cutoffHz = EvaluateCurve(cutoffByTimeScale, timeScale, 20000.0f);
  t.musicGain = EvaluateCurve(musicGainByTimeScale, timeScale, 1.0f);
  t.glideSeconds = glideSeconds;
  return t;
}

AudioMixerSettings LoadMixerSettings(const std::string& id) {
  if (!std::filesystem::exists(content::PathOf(id))) return {};
  ContentError error;
  auto settings = content::LoadAsset<AudioMixerSettings>(id, error);
  if (!settings) {
    LogWarn("mixer settings refused, using the defaults: " + error.Message());
    return {};
  }
  return *settings;
}

}  // namespace engine::audio
