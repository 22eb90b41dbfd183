#pragma once
// The boss's armour: horns, shoulder plates and a breastplate as static models. The boss
// template wears one set on its bones and keeps a loose, hidden set that flies apart when it
// dies.

#include <filesystem>

namespace chargen {

/// Writes boss_horn.gltf, boss_pauldron.gltf and boss_breastplate.gltf into `dir`; false when
/// a file cannot be written.
bool WriteBossParts(const std::filesystem::path& dir);

}  // namespace chargen
