#pragma once
// What designers put in a sound field: a clip from content/audio/ with a volume and a random
// pitch spread (a table of them picked by material or tag is in sound_map.h). In content:
//   "slashSound": "audio/slash.wav"
//   "slashSound": {"clip": "audio/slash.wav", "volume": 0.8, "pitchVariance": 0.06}
// A clip that cannot be read is refused with one log line; the field stays silent and the
// scene loads as usual. The field codecs are in platform/audio/sound_codec.h.

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/bus.h"

namespace engine::audio {

struct Sound {
  ClipPtr clip;
  float volume = 1.0f;         // [>= 0]
  float pitchVariance = 0.0f;  // each play's pitch is 1 +- up to this [0..0.5]

  explicit operator bool() const { return clip != nullptr; }
};

/// A clip by content id, loaded once and kept for the run. A file that cannot be read gives
/// null and one log line (the first time it is asked for).
ClipPtr LoadClip(const std::string& id);
/// Forgets every loaded clip (tests). Clips still held by fields or voices stay alive.
void ClearClipCache();

}  // namespace engine::audio
