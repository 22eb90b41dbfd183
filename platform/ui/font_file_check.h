#pragma once
// The font rasteriser trusts every offset in a font file; a damaged or cut-short file would
// make it read past the buffer. This check walks the structure it reads first.

#include <span>
#include <string>

namespace engine::ui {

/// True when `data` is a TrueType font (or the first font of a collection) whose tables,
/// glyph index, metrics and glyph records all lie inside the file; otherwise false with the
/// first problem in `problem`.
bool CheckTrueTypeFile(std::span<const unsigned char> data, std::string& problem);

}  // namespace engine::ui
