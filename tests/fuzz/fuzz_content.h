#pragma once
// Shared set-up of the fuzz targets that read content: every engine and game type registered,
// a world, and a content folder that is the shipped one plus a "fuzz/" folder for the input.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Once per process: types, loaders, project settings and the content folder.
void InitContent();
/// Writes the input as content file "fuzz/<name>" and returns its id.
std::string WriteContentInput(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
