#include "tools/chargen/chest_model.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

namespace chargen {
namespace {

/// A box of half sizes `half`, turned by `rotation` about `pivot` after being placed at `centre`.
void AddBox(Primitive& p, glm::vec3 centre, glm::vec3 half,
            glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 pivot = glm::vec3(0.0f)) {
  glm::vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    c[i] = pivot + rotation * (centre + s * half - pivot);
  }
  // Counter-clockwise seen from outside, as the character boxes.
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : faces) {
    const glm::vec3 n = glm::normalize(glm::cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]));
    const uint16_t base = static_cast<uint16_t>(p.positions.size());
    for (int k = 0; k < 4; ++k) {
      p.positions.push_back(c[f[k]]);
      p.normals.push_back(n);
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) p.indices.push_back(base + i);
  }
}

}  // namespace

Model Chest() {
  Model m;
  m.name = "Chest";
  m.nodes.push_back({"Body", -1, {}, glm::quat(1, 0, 0, 0)});
  m.meshNode = 0;
  m.primitives.resize(3);
  Primitive& wood = m.primitives[0];
  Primitive& iron = m.primitives[1];
  Primitive& gold = m.primitives[2];
  wood = {"ChestWood", {0.74f, 0.47f, 0.22f, 1}, {}, {}, {}, {}};
  iron = {"ChestIron", {0.32f, 0.32f, 0.36f, 1}, {}, {}, {}, {}};
  gold = {"ChestGold", {1.0f, 0.8f, 0.2f, 1}, {}, {}, {}, {}};

  // Body: 0.8 deep (x), 1.2 wide (z), 0.9 high, so a dash along the ground cuts through its
  // top; walls around a heap of gold.
  const float height = 0.9f, halfDepth = 0.4f, halfWidth = 0.6f, wall = 0.05f;
  AddBox(wood, {0, 0.04f, 0}, {halfDepth, 0.04f, halfWidth});  // floor
  AddBox(wood, {halfDepth - wall, height / 2, 0}, {wall, height / 2, halfWidth});
  AddBox(wood, {-halfDepth + wall, height / 2, 0}, {wall, height / 2, halfWidth});
  AddBox(wood, {0, height / 2, halfWidth - wall}, {halfDepth - 2 * wall, height / 2, wall});
  AddBox(wood, {0, height / 2, -halfWidth + wall}, {halfDepth - 2 * wall, height / 2, wall});
  AddBox(gold, {0, 0.45f, 0}, {halfDepth - 2 * wall, 0.4f, halfWidth - 2 * wall});
  const glm::vec3 coins[] = {{0.1f, 0.87f, -0.2f}, {-0.05f, 0.89f, 0.15f}, {0.14f, 0.88f, 0.32f}};
  for (const glm::vec3& c : coins) AddBox(gold, c, {0.09f, 0.025f, 0.09f});
  // Iron bands round the body and the lock plate on the front.
  for (float z : {-0.36f, 0.36f})
    AddBox(iron, {0, height / 2, z}, {halfDepth + 0.01f, height / 2 + 0.01f, 0.04f});
  AddBox(iron, {halfDepth + 0.02f, height - 0.12f, 0}, {0.02f, 0.08f, 0.07f});

  // Lid on the back hinge, open 28 degrees so the gold shows at the front.
  const glm::vec3 hinge(-halfDepth, height, 0);
  const glm::quat open = engine::QuatFromEuler({0, 0, 28});
  AddBox(wood, {0, height + 0.09f, 0}, {halfDepth + 0.01f, 0.09f, halfWidth + 0.01f}, open, hinge);
  for (float z : {-0.36f, 0.36f})
    AddBox(iron, {0, height + 0.09f, z}, {halfDepth + 0.02f, 0.1f, 0.04f}, open, hinge);
  AddBox(iron, {halfDepth + 0.03f, height + 0.06f, 0}, {0.02f, 0.05f, 0.06f}, open, hinge);
  return m;
}

}  // namespace chargen
