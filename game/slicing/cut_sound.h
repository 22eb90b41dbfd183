#pragma once
// The sound of a cut: what was cut (its material and tag) is read before the split, since the
// split may destroy or re-tag the object, and played once the cut went through.

#include <glm/glm.hpp>
#include <string>

#include "platform/audio/sound.h"
#include "platform/audio/sound_map.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

struct CutSoundKey {
  std::string material;  // content id of the first renderer's material on or below the object
  std::string tag;
  glm::vec3 position{0.0f};
};

CutSoundKey CutSoundOf(const engine::Object& hit);
/// Plays the table's sound for `key` as a world effect where the cut happened.
void PlayCutSound(const engine::audio::SoundMap& sounds, const CutSoundKey& key);

}  // namespace game
