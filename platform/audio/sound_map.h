#pragma once
// A table of sounds picked by an object's material or tag (cuts sound of what they cut). In
// content:
//   "cutSounds": {"default": "audio/cut_wood.wav",
//                 "byTag": {"Enemy": "audio/cut_flesh.wav"},
//                 "byMaterial": {"materials/crystal.json": "audio/cut_crystal.wav"}}

#include <map>
#include <string>

#include "platform/audio/sound.h"

namespace engine::audio {

struct SoundMap {
  Sound fallback;  // "default"
  std::map<std::string, Sound> byTag;
  std::map<std::string, Sound> byMaterial;  // material asset ids

  /// The material's sound, else the tag's, else the default (which may be empty).
  const Sound& Find(const std::string& materialId, const std::string& tag) const;
};

}  // namespace engine::audio
