#pragma once
// Looks at a glTF file's Draco-compressed primitives before the loader decodes them. The loader
// trusts their descriptions (the buffer view, the accessors and the attribute ids they name)
// and would read past its data where they do not match the file.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::anim {

/// `bytes`: the whole file, `binary` for .glb; `folder` holds its buffer files. Empty when
/// every Draco primitive's description matches its data (or there is none), else the reason.
std::string CheckDracoPrimitives(std::string_view bytes, bool binary,
                                 const std::filesystem::path& folder);

}  // namespace engine::anim
