#pragma once
// Levels by name, so a test finds its level wherever the build list puts it.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace scenario {

/// The build index of the level scene called `name`, or -1.
inline int LevelNamed(const std::string& name) {
  const std::string root = KESTRUNE_SOURCE_DIR "/content/";
  std::ifstream build(root + "build.json");
  if (!build) return -1;
  const nlohmann::json scenes = nlohmann::json::parse(build)["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::ifstream scene(root + scenes[i].get<std::string>());
    if (scene && nlohmann::json::parse(scene).value("name", "") == name) return static_cast<int>(i);
  }
  return -1;
}

/// The number of scenes in the build, the start scene included.
inline int SceneCount() {
  std::ifstream build(KESTRUNE_SOURCE_DIR "/content/build.json");
  return build ? static_cast<int>(nlohmann::json::parse(build)["scenes"].size()) : 0;
}

}  // namespace scenario
