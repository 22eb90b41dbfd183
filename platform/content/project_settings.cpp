/*
 * Turns project.json into layer names, tags and a symmetric 32x32 collision bit matrix, held as
 * one settings object per running engine context. Loading fills a local copy that starts from the
 * defaults and replaces the held one only after every section has passed, so a refused file leaves
 * the earlier settings in force.
 */
#include "platform/content/project_settings.h"

#include <nlohmann/json.hpp>

#include "platform/content/internal/json_file.h"
#include "platform/core/engine_context.h"
#include "platform/core/json_text.h"

namespace engine {

ProjectSettings::ProjectSettings() {
  layerNames[0] = "Default";
  collides.fill(0xffffffffu);
  tags = {"Untagged", "MainCamera", "Player"};
}

// The lowest index wins when two layers share a name. An empty name gives -1; otherwise it would
// match the first unnamed layer.
int ProjectSettings::LayerByName(const std::string& name) const {
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && layerNames[i] == name) return i;
  return -1;
}

namespace content {
namespace {
// Kept in the running engine context: each game has the settings of the content it loaded.
ProjectSettings& Held() { return Running().State<ProjectSettings>(); }
}  // namespace

const ProjectSettings& Settings() { return Held(); }

bool LoadProjectSettings(ContentError& error) {
  ProjectSettings s;
  const std::string id = "project.json";
  auto j = ReadJson(id, error);
  if (!j) {
    // A missing file is told apart from a malformed one by this exact text, so it must stay equal
    // to what ReadJson reports.
    if (error.expected == "an existing, readable file") {
      Held() = s;  // no settings file: defaults
      error = {};
      return true;
    }
    return false;
  }
  if (!j->is_object()) {
    error = {id, "", "an object with layers, tags and collisionMatrix"};
    return false;
  }
  for (auto& [key, value] : j->items())
    if (key != "layers" && key != "tags" && key != "collisionMatrix")
      return error = {id, key, "layers, tags or collisionMatrix"}, false;
  // Layers first: the matrix may name them.
  for (const char* key : {"layers", "tags", "collisionMatrix"}) {
    // Each section is optional; an absent one keeps its defaults.
    if (!j->contains(key)) continue;
    const auto& value = (*j)[key];
    if (std::string(key) == "layers") {
      if (!value.is_object()) return error = {id, key, "an object of layer number to name"}, false;
      for (auto& [num, name] : value.items()) {
        // Stays -1 when the key is not a number or overflows, so the range check below refuses it.
        int n = -1;
        try {
          n = std::stoi(num);
        } catch (...) {
        }
        if (n < 0 || n > 31 || !name.is_string())
          return error = {id, std::string(key) + "." + num, "a layer number 0-31 with a name"},
                 false;
        s.layerNames[n] = name.get<std::string>();
      }
    } else if (std::string(key) == "tags") {
      if (!value.is_array()) return error = {id, key, "a list of tag names"}, false;
      for (auto& t : value) {
        if (!t.is_string()) return error = {id, key, "a list of tag names"}, false;
        // Names from the file are appended to the built-in tags, with no check for duplicates.
        s.tags.push_back(t.get<std::string>());
      }
    } else {
      if (!value.is_object() || !value.contains("ignore") || !value["ignore"].is_array())
        return error = {id, key, "{\"ignore\": [[layerA, layerB], ...]}"}, false;
      const auto& pairs = value["ignore"];
      for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& p = pairs[i];
        std::string place = std::string(key) + ".ignore[" + std::to_string(i) + "]";
        if (!p.is_array() || p.size() != 2) return error = {id, place, "a pair of layers"}, false;
        int ab[2];
        for (int k = 0; k < 2; ++k) {
          ab[k] = -1;
          if (p[k].is_string())
            ab[k] = s.LayerByName(p[k].get<std::string>());
          else if (!JsonInt(p[k], ab[k]))
            ab[k] = -1;
          if (ab[k] < 0 || ab[k] > 31)
            return error = {id, place, "layer names declared in \"layers\" or numbers 0-31"}, false;
        }
        // Both rows are cleared because Collide(a, b) reads only row a. Ignoring layers 9 and 3
        // clears bit 3 of collides[9] and bit 9 of collides[3].
        s.collides[ab[0]] &= ~(1u << ab[1]);
        s.collides[ab[1]] &= ~(1u << ab[0]);
      }
    }
  }
  Held() = s;
  return true;
}

}  // namespace content
}  // namespace engine
