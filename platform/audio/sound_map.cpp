/*
 * Picks a sound by exact key lookup, returning a reference into the table itself that must not
 * outlive it.
 */
#include "platform/audio/sound_map.h"

namespace engine::audio {

const Sound& SoundMap::Find(const std::string& materialId, const std::string& tag) const {
  if (!materialId.empty())
    if (auto it = byMaterial.find(materialId); it != byMaterial.end()) return it->second;
  if (auto it = byTag.find(tag); it != byTag.end()) return it->second;
  return fallback;
}

}  // namespace engine::audio
