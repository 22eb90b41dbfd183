// kestrune_icons: draws each sword's shop icon from its model: models/sword_*.gltf in the
// content folder become sprites/<model name>_icon.png.
// Usage: kestrune_icons CONTENT_DIR

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/anim/model_import.h"
#include "platform/core/engine_context.h"
#include "platform/core/running_context.h"
#include "tools/icons/icon_raster.h"

// Returns 2 for wrong usage, 1 when no model is found or at least one icon fails, and 0 otherwise.
// A failing model is reported and the rest are still drawn.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrune_icons CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path content = argv[1];
  std::vector<std::filesystem::path> models;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception; `ec` is
  // checked after it.
  for (const auto& entry : std::filesystem::directory_iterator(content / "models", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("sword_", 0) == 0 && entry.path().extension() == ".gltf")
      models.push_back(entry.path());
  }
  if (ec || models.empty()) {
    std::fprintf(stderr, "kestrune_icons: no sword models in %s\n", (content / "models").c_str());
    return 1;
  }
  // Directory order is unspecified; sorting keeps the printed list stable.
  std::sort(models.begin(), models.end());

  // The model cache is an engine context's.
  engine::EngineContext context;
  engine::RunningContext running(context);
  int failures = 0;
  const icons::IconStyle style;
  for (const std::filesystem::path& path : models) {
    engine::anim::ModelResult loaded = engine::anim::LoadModel(path.string());
    std::vector<uint8_t> rgba;
    if (loaded) rgba = icons::DrawIcon(*loaded.model, style);
    // sword_a.gltf becomes sprites/sword_a_icon.png. Nothing here creates the sprites folder, so
    // it must exist.
    const std::filesystem::path out = content / "sprites" / (path.stem().string() + "_icon.png");
    // An empty buffer means a failed load or nothing drawn, and is caught before the writer is
    // called. The last argument is the row stride in bytes.
    if (rgba.empty() ||
        !stbi_write_png(out.c_str(), style.size, style.size, 4, rgba.data(), style.size * 4)) {
      std::fprintf(stderr, "kestrune_icons: %s: %s\n", path.c_str(),
                   loaded ? "nothing drawn or not written" : loaded.error.c_str());
      ++failures;
      continue;
    }
    std::printf("%s\n", out.c_str());
  }
  return failures ? 1 : 0;
}
