#pragma once
// Levels by name, so a test finds its level wherever the build list puts it.

#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

/// The name of the scene at build index `index`, or "".
inline std::string LevelNameAt(int index) {
  const std::string root = KESTRUNE_SOURCE_DIR "/content/";
  std::ifstream build(root + "build.json");
  if (!build) return "";
  const nlohmann::json scenes = nlohmann::json::parse(build)["scenes"];
  if (index < 0 || index >= static_cast<int>(scenes.size())) return "";
  std::ifstream scene(root + scenes[index].get<std::string>());
  return scene ? nlohmann::json::parse(scene).value("name", "") : "";
}

/// Build indices of the levels whose scene text holds `text` (a template's id, say).
inline std::vector<int> LevelsHolding(const std::string& text) {
  const std::string root = KESTRUNE_SOURCE_DIR "/content/";
  std::ifstream build(root + "build.json");
  std::vector<int> out;
  if (!build) return out;
  const nlohmann::json scenes = nlohmann::json::parse(build)["scenes"];
  for (size_t i = 1; i < scenes.size(); ++i) {
    std::ifstream scene(root + scenes[i].get<std::string>());
    const std::string body((std::istreambuf_iterator<char>(scene)), {});
    if (body.find(text) != std::string::npos) out.push_back(static_cast<int>(i));
  }
  return out;
}

/// A test name part for build index `index`: "Level7_ThreeSteps".
inline std::string LevelTestName(int index) {
  std::string name = "Level" + std::to_string(index) + "_";
  for (char c : LevelNameAt(index))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

/// The number of scenes in the build, the start scene included.
inline int SceneCount() {
  std::ifstream build(KESTRUNE_SOURCE_DIR "/content/build.json");
  return build ? static_cast<int>(nlohmann::json::parse(build)["scenes"].size()) : 0;
}

}  // namespace scenario
