#pragma once
// Test fixture maker: a copy of a glTF file with every triangle primitive compressed by Draco's
// own encoder (KHR_draco_mesh_compression), as modelling tools export them.

#include <string>

namespace engine::anim::testing {

/// Writes `to` from `from`: a .glb when its name says so, else a .gltf with its buffers
/// embedded. Empty on success, else why not.
std::string WriteDracoCopy(const std::string& from, const std::string& to);

}  // namespace engine::anim::testing
