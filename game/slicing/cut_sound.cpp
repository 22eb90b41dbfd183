/*
 * Captures what a cut sounds like as a key of copied values, then plays the sound looked up by
 * that key, so playing never touches the cut object.
 */
#include "game/slicing/cut_sound.h"

#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace game {
namespace {

// A static renderer anywhere at or below the object wins over a skinned one, even one on the
// object itself; with neither, the id is empty.
std::string MaterialId(const engine::Object& hit) {
  if (auto* r = hit.GetComponentInChildren<engine::MeshRenderer>())
    return engine::content::IdOf(r->SharedMaterial().get());
  if (auto* r = hit.GetComponentInChildren<engine::SkinnedMeshRenderer>())
    return engine::content::IdOf(r->SharedMaterial().get());
  return {};
}

}  // namespace

CutSoundKey CutSoundOf(const engine::Object& hit) {
  return {MaterialId(hit), hit.tag, hit.GetTransform().Position()};
}

void PlayCutSound(const engine::audio::SoundMap& sounds, const CutSoundKey& key) {
  engine::audio::Audio().PlayAt(sounds.Find(key.material, key.tag), key.position);
}

}  // namespace game
