#pragma once
// How sound fields are read from content (see platform/audio/sound.h for the forms). For the
// *_types.cpp files that register a type with a sound field.

#include <string>

#include "platform/audio/sound.h"
#include "platform/audio/sound_map.h"
#include "platform/core/reflection.h"

namespace engine {
template <>
struct FieldCodec<audio::Sound> {
  static std::string Name() { return "sound: clip id or {clip, volume, pitchVariance}"; }
  static bool Read(const nlohmann::json& j, audio::Sound& v, FieldContext& c);
};
template <>
struct FieldCodec<audio::SoundMap> {
  static std::string Name() {
    return "sound table {default: sound, byTag: {tag: sound}, byMaterial: {material id: sound}}";
  }
  static bool Read(const nlohmann::json& j, audio::SoundMap& v, FieldContext& c);
};
/// "effects", "music" or "interface".
template <>
struct FieldCodec<audio::Bus, void> {
  static std::string Name() { return "bus: \"effects\", \"music\" or \"interface\""; }
  static bool Read(const nlohmann::json& j, audio::Bus& v, FieldContext& c);
};
}  // namespace engine
