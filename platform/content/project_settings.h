#pragma once
// Project settings: layer names, tags and the layer collision matrix (content/project.json).

#include <array>
#include <string>
#include <vector>

#include "platform/content/content.h"

namespace engine {

struct ProjectSettings {
  std::array<std::string, 32> layerNames;
  std::vector<std::string> tags;
  /// collides[a] bit b: layers a and b collide. Every pair collides by default.
  std::array<uint32_t, 32> collides;

  ProjectSettings();
  int LayerByName(const std::string& name) const;  // -1 when unknown
  bool Collide(int a, int b) const { return (collides[a] >> b) & 1u; }
};

namespace content {
/// Loads project.json (missing file: defaults) into the running engine context. False with
/// `error` on a malformed file.
bool LoadProjectSettings(ContentError& error);
/// The running context's settings: the defaults until it loads them.
const ProjectSettings& Settings();
}  // namespace content

}  // namespace engine
