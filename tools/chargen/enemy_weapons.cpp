#include "tools/chargen/enemy_weapons.h"

#include <cstdio>

namespace chargen {
namespace {

/// An axis-aligned box with outward face normals.
void Box(Primitive& p, glm::vec3 center, glm::vec3 half) {
  glm::vec3 c[8];
  for (int i = 0; i < 8; ++i)
    c[i] = center + half * glm::vec3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
  // Corner quads, counter-clockwise seen from outside (left-handed: +x right).
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : faces) {
    const glm::vec3 n = glm::normalize(glm::cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]));
    const auto base = static_cast<uint16_t>(p.positions.size());
    for (int k = 0; k < 4; ++k) {
      p.positions.push_back(c[f[k]]);
      p.normals.push_back(n);
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) p.indices.push_back(base + i);
  }
}

Model StaticModel(const std::string& name,
                  std::initializer_list<std::pair<const char*, glm::vec4>> colours) {
  Model m;
  m.name = name;
  m.nodes.push_back({name, -1, {}, glm::quat(1, 0, 0, 0)});
  m.meshNode = 0;
  for (const auto& [part, colour] : colours) {
    Primitive p;
    p.material = name + part;
    p.color = colour;
    m.primitives.push_back(p);
  }
  return m;
}

void Write(const Model& m, const std::filesystem::path& path, int& failures) {
  if (!WriteGltf(m, path.string())) {
    std::fprintf(stderr, "kestrune_chargen: cannot write %s\n", path.string().c_str());
    ++failures;
    return;
  }
  std::printf("wrote %s\n", path.string().c_str());
}

}  // namespace

// Grip at the origin, head along +y, so the hand socket holds it like a sword.
Model EnemyCleaver() {
  Model m = StaticModel("EnemyCleaver",
                        {{"Blade", {0.62f, 0.64f, 0.68f, 1}}, {"Haft", {0.36f, 0.22f, 0.12f, 1}}});
  Box(m.primitives[1], {0, 0.18f, 0}, {0.022f, 0.3f, 0.022f});
  Box(m.primitives[0], {0, 0.5f, 0.09f}, {0.012f, 0.11f, 0.11f});     // the wide blade
  Box(m.primitives[0], {0, 0.5f, 0.205f}, {0.016f, 0.115f, 0.008f});  // its bright edge
  Box(m.primitives[1], {0, -0.13f, 0}, {0.03f, 0.02f, 0.03f});        // pommel
  return m;
}

// Grip at the origin; the barrel runs along +z, which the socket turns along the forearm, so
// the raised arm of the shot points it at the hero. "Muzzle" sits at the barrel's mouth.
Model EnemyPistol() {
  Model m = StaticModel("EnemyPistol", {{"Steel", {0.18f, 0.19f, 0.22f, 1}},
                                        {"Grip", {0.4f, 0.26f, 0.14f, 1}},
                                        {"Sight", {1.0f, 0.55f, 0.1f, 1}}});
  Box(m.primitives[1], {0, 0, 0}, {0.025f, 0.07f, 0.035f});
  Box(m.primitives[0], {0, 0.09f, 0.09f}, {0.03f, 0.035f, 0.16f});    // slide
  Box(m.primitives[0], {0, 0.075f, 0.27f}, {0.018f, 0.018f, 0.03f});  // barrel tip
  Box(m.primitives[2], {0, 0.13f, 0.22f}, {0.008f, 0.01f, 0.012f});   // front sight
  m.nodes.push_back({"Muzzle", 0, {0, 0.075f, 0.31f}, glm::quat(1, 0, 0, 0)});
  return m;
}

void WriteEnemyWeapons(const std::filesystem::path& dir, int& failures) {
  Write(EnemyCleaver(), dir / "enemy_cleaver.gltf", failures);
  Write(EnemyPistol(), dir / "enemy_pistol.gltf", failures);
}

}  // namespace chargen
