#pragma once
// The enemies' weapons: a cleaver for the melee enemy and a pistol with a "Muzzle" node for the
// ranged one. Static box meshes held at the grip (the origin) like the swords.

#include <filesystem>

#include "tools/chargen/gltf_writer.h"

namespace chargen {

Model EnemyCleaver();
Model EnemyPistol();

/// Writes enemy_cleaver.gltf and enemy_pistol.gltf into `dir`; counts failed files.
void WriteEnemyWeapons(const std::filesystem::path& dir, int& failures);

}  // namespace chargen
