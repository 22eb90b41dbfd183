#pragma once
// What designers put in a sound field: a clip from content/audio/ with a volume and a random
// pitch spread, and a table of sounds picked by an object's material or tag (cuts sound of what
// they cut). In content:
//   "slashSound": "audio/slash.wav"
//   "slashSound": {"clip": "audio/slash.wav", "volume": 0.8, "pitchVariance": 0.06}
//   "cutSounds": {"default": "audio/cut_wood.wav",
//                 "byTag": {"Enemy": "audio/cut_flesh.wav"},
//                 "byMaterial": {"materials/crystal.json": "audio/cut_crystal.wav"}}
// A clip that cannot be read is refused with one log line; the field stays silent and the
// scene loads as usual. Their field codecs are in platform/audio/sound_codec.h.

#include <map>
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

struct SoundMap {
  Sound fallback;  // "default"
  std::map<std::string, Sound> byTag;
  std::map<std::string, Sound> byMaterial;  // material asset ids

  /// The material's sound, else the tag's, else the default (which may be empty).
  const Sound& Find(const std::string& materialId, const std::string& tag) const;
};

/// A clip by content id, loaded once and kept for the run. A file that cannot be read gives
/// null and one log line (the first time it is asked for).
ClipPtr LoadClip(const std::string& id);
/// Forgets every loaded clip (tests). Clips still held by fields or voices stay alive.
void ClearClipCache();

}  // namespace engine::audio
