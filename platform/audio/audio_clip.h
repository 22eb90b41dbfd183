#pragma once
// A sound held in memory, ready for the mixer: float samples in -1..1 at the mixer's rate,
// mono or interleaved stereo.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

/// Every clip and the mixer run at this rate; files at other rates are resampled on load.
constexpr int kSampleRate = 44100;

struct AudioClip {
  std::string id;              // the content id it came from (empty for clips made in code)
  int channels = 1;            // 1 or 2
  std::vector<float> samples;  // interleaved when stereo

  int64_t Frames() const {
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
  double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine::audio
