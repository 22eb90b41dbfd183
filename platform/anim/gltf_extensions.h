#pragma once
// The glTF extensions the importer reads, and the check that refuses a file which requires any
// other: such a file cannot be read right without it (its data may not even be where the core
// format says).

#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace engine::anim {

/// Extensions a file may list in `extensionsRequired`.
bool IsSupportedRequiredExtension(const std::string& name);

/// Empty when every required extension is supported; otherwise the reason, naming them.
std::string UnsupportedRequiredExtensions(const std::vector<std::string>& required);

/// After loading: the loader decodes each Draco-compressed primitive into new, tightly packed
/// buffers, but gives their views the offset and stride of Draco's own storage; this sets them
/// to what the buffers hold. A primitive it could not decode keeps accessors with no data:
/// returns the reason then, empty when every one was decoded.
std::string SettleDracoPrimitives(tinygltf::Model& model);

}  // namespace engine::anim
