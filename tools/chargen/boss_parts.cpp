#include "tools/chargen/boss_parts.h"

#include <cstdio>
#include <string>

#include "tools/chargen/gltf_writer.h"

namespace chargen {
namespace {

const glm::vec4 kIvory{0.93f, 0.88f, 0.74f, 1};
const glm::vec4 kHornTip{0.35f, 0.22f, 0.16f, 1};
const glm::vec4 kSteel{0.36f, 0.37f, 0.42f, 1};
const glm::vec4 kEmber{0.95f, 0.45f, 0.1f, 1};

/// A frustum from the square `bottom` face (half size `half`) up by `height`; the top face is
/// `taper` times as wide and moved by `shift`. Flat-shaded, outward normals.
void Frustum(Primitive& p, glm::vec3 bottom, glm::vec2 half, float height, float taper,
             glm::vec3 shift = glm::vec3(0.0f)) {
  glm::vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
    const bool top = (i & 2) != 0;
    const float k = top ? taper : 1.0f;
    c[i] = bottom + glm::vec3(sx * half.x * k, top ? height : 0.0f, sz * half.y * k) +
           (top ? shift : glm::vec3(0.0f));
  }
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : faces) {
    glm::vec3 n = glm::cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]);
    const float len = glm::length(n);
    if (len < 1e-9f) continue;
    n /= len;
    const uint16_t base = static_cast<uint16_t>(p.positions.size());
    for (int k = 0; k < 4; ++k) {
      p.positions.push_back(c[f[k]]);
      p.normals.push_back(n);
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) p.indices.push_back(base + i);
  }
}

Model StaticModel(const std::string& name, std::initializer_list<glm::vec4> colours) {
  Model m;
  m.name = name;
  m.nodes.push_back({name, -1, {}, glm::quat(1, 0, 0, 0)});
  m.meshNode = 0;
  int i = 0;
  for (const glm::vec4& colour : colours)
    m.primitives.push_back({name + std::to_string(i++), colour, {}, {}, {}, {}});
  return m;
}

/// A right horn from its root on the side of the head: out, then up, ending in a dark point.
Model Horn() {
  Model m = StaticModel("BossHorn", {kIvory, kHornTip});
  Frustum(m.primitives[0], {0, 0, 0}, {0.11f, 0.11f}, 0.2f, 0.8f, {0.16f, 0, 0});
  Frustum(m.primitives[0], {0.16f, 0.2f, 0}, {0.088f, 0.088f}, 0.24f, 0.7f, {0.1f, 0, 0});
  Frustum(m.primitives[1], {0.26f, 0.44f, 0}, {0.062f, 0.062f}, 0.3f, 0.08f, {-0.03f, 0, 0});
  return m;
}

/// A right shoulder plate centred on the shoulder: two layers and a spike.
Model Pauldron() {
  Model m = StaticModel("BossPauldron", {kSteel, kEmber});
  Frustum(m.primitives[0], {0.02f, -0.06f, 0}, {0.27f, 0.28f}, 0.14f, 0.85f);
  Frustum(m.primitives[0], {0.1f, -0.16f, 0}, {0.22f, 0.29f}, 0.1f, 1.0f);
  Frustum(m.primitives[1], {0.08f, 0.08f, 0}, {0.06f, 0.06f}, 0.22f, 0.1f, {0.06f, 0, 0});
  return m;
}

/// A breastplate centred on the chest, facing +z, with an ember crest.
Model Breastplate() {
  Model m = StaticModel("BossBreastplate", {kSteel, kEmber});
  Frustum(m.primitives[0], {0, -0.34f, 0}, {0.38f, 0.05f}, 0.68f, 1.12f);
  Frustum(m.primitives[1], {0, -0.1f, 0.045f}, {0.07f, 0.03f}, 0.3f, 0.5f);
  return m;
}

}  // namespace

bool WriteBossParts(const std::filesystem::path& dir) {
  bool ok = true;
  const std::pair<Model, const char*> parts[] = {
      {Horn(), "boss_horn.gltf"},
      {Pauldron(), "boss_pauldron.gltf"},
      {Breastplate(), "boss_breastplate.gltf"},
  };
  for (const auto& [model, file] : parts) {
    const std::filesystem::path path = dir / file;
    if (!WriteGltf(model, path.string())) {
      std::fprintf(stderr, "kestrune_chargen: cannot write %s\n", path.string().c_str());
      ok = false;
    } else {
      std::printf("wrote %s (%ju bytes)\n", path.string().c_str(),
                  static_cast<uintmax_t>(std::filesystem::file_size(path)));
    }
  }
  return ok;
}

}  // namespace chargen
