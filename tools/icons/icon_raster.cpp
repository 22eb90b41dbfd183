/*
 * Turns a model into an icon in two stages. First the node tree is flattened into a list of
 * triangles in picture space, each with one flat, already lit colour. DrawIcon then fits that list
 * to a grid several times finer than the icon, fills it with a depth test and marks a rim around
 * what was covered. Finally each block of samples is averaged into one pixel with straight alpha.
 * Depth, colour, coverage and rim are parallel arrays sharing one row-by-row sample index.
 */
#include "tools/icons/icon_raster.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/mesh.h"

namespace icons {
namespace {

struct Triangle {
  glm::vec3 p[3];  // picture space: x right, y up, z toward the viewer (in model units)
  glm::vec3 colour;
};

// Walks from the node up to the root, whose parent is negative, putting each ancestor's transform
// on the left. The product therefore applies the node's own scale, rotation and translation first
// and the root's last.
glm::mat4 NodeMatrix(const engine::anim::ModelAsset& model, int node) {
  glm::mat4 m(1.0f);
  for (int n = node; n >= 0; n = model.nodes[static_cast<size_t>(n)].parent) {
    const auto& nd = model.nodes[static_cast<size_t>(n)];
    glm::mat4 local = glm::translate(glm::mat4(1.0f), nd.position) * glm::mat4_cast(nd.rotation) *
                      glm::scale(glm::mat4(1.0f), nd.scale);
    m = local * m;
  }
  return m;
}

std::vector<Triangle> Triangles(const engine::anim::ModelAsset& model, float turnDegrees) {
  const glm::mat4 turn =
      glm::rotate(glm::mat4(1.0f), glm::radians(turnDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
  // Light from the upper left and in front; a fixed share of ambient keeps the dark side legible.
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.8f));
  std::vector<Triangle> out;
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    const int meshIndex = model.nodes[n].mesh;
    if (meshIndex < 0) continue;
    const engine::Mesh& mesh = *model.meshes[static_cast<size_t>(meshIndex)];
    const auto& materials = model.meshMaterials[static_cast<size_t>(meshIndex)];
    const glm::mat4 toPicture = turn * NodeMatrix(model, static_cast<int>(n));
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
      glm::vec3 base(0.8f), emission(0.0f);
      if (!materials.empty()) {
        // A submesh beyond the end of the material list takes the last material; a null one leaves
        // the light grey default.
        const engine::MaterialPtr& mat = materials[std::min(s, materials.size() - 1)];
        if (mat) base = glm::vec3(mat->baseColor), emission = mat->emission;
      }
      const std::vector<uint32_t>& idx = mesh.subMeshes[s].indices;
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Triangle t;
        for (int k = 0; k < 3; ++k)
          t.p[k] = glm::vec3(toPicture * glm::vec4(mesh.positions[idx[i + k]], 1.0f));
        glm::vec3 normal = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        const float area = glm::length(normal);
        // A triangle without area has no normal, and the division below would fill its colour with
        // NaN.
        if (area < 1e-12f) continue;
        normal /= area;
        if (normal.z < 0.0f) normal = -normal;  // both sides lit alike: winding does not matter
        // Runs from 0.45 facing away from the light to 1 facing it. A face pointing straight at
        // the viewer has a dot product of about 0.72 and gets about 0.84.
        const float lit = 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, light));
        // Emission can push the sum above 1; the clamp keeps the later conversion to bytes in
        // range.
        t.colour = glm::clamp(base * lit + emission, glm::vec3(0.0f), glm::vec3(1.0f));
        out.push_back(t);
      }
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> DrawIcon(const engine::anim::ModelAsset& model, const IconStyle& style) {
  std::vector<Triangle> tris = Triangles(model, style.turnDegrees);
  if (tris.empty()) return {};

  // The bounds start inside out, so the first point sets both corners.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const Triangle& t : tris)
    for (const glm::vec3& p : t.p) lo = glm::min(lo, glm::vec2(p)), hi = glm::max(hi, glm::vec2(p));
  const int big = style.size * style.supersample;
  const float room = static_cast<float>(big) * (1.0f - 2.0f * style.margin);
  // One scale for both axes keeps the proportions: the longer extent fills the room and the
  // shorter is centred. With the default style the grid is 512 samples wide and the room 409.6.
  const float scale = room / std::max(hi.x - lo.x, hi.y - lo.y);
  const glm::vec2 centre = (lo + hi) * 0.5f;
  auto toPixels = [&](glm::vec3 p) {
    // Picture y runs up, rows run down.
    return glm::vec3((p.x - centre.x) * scale + big * 0.5f, big * 0.5f - (p.y - centre.y) * scale,
                     p.z);
  };

  const size_t count = static_cast<size_t>(big) * static_cast<size_t>(big);
  std::vector<float> depth(count, -1e30f);
  std::vector<glm::vec3> colour(count, glm::vec3(0.0f));
  std::vector<uint8_t> covered(count, 0);
  for (const Triangle& t : tris) {
    const glm::vec3 a = toPixels(t.p[0]), b = toPixels(t.p[1]), c = toPixels(t.p[2]);
    // Twice the signed area. Its sign follows the winding, and dividing by it below makes the
    // weights positive inside for either winding.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // Seen edge-on, the triangle covers nothing and would divide by zero.
    if (std::abs(area) < 1e-9f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(big - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
        const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
        const float w2 = 1.0f - w0 - w1;
        // A weight of exactly zero counts as inside, so neighbours sharing an edge leave no gap;
        // the depth test settles samples both claim.
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(big) + static_cast<size_t>(x);
        // Larger z is nearer the viewer. On a tie the triangle drawn first stays.
        if (z <= depth[i]) continue;
        depth[i] = z;
        colour[i] = t.colour;
        covered[i] = 1;
      }
    }
  }

  // The outline: uncovered samples within `outline` pixels of a covered one.
  const int reach = static_cast<int>(std::lround(style.outline * style.supersample));
  // Kept apart from `covered`, so that rim samples don't grow a rim of their own. By default the
  // reach is 2 * 4 = 8 samples, well within the margin of about 51.
  std::vector<uint8_t> rim(count, 0);
  for (int y = 0; y < big; ++y)
    for (int x = 0; x < big; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(big) + static_cast<size_t>(x);
      if (covered[i]) continue;
      // The break below leaves only the inner loop; testing `rim` here ends the outer one too.
      for (int dy = -reach; dy <= reach && !rim[i]; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= big || sy >= big || dx * dx + dy * dy > reach * reach)
            continue;
          if (covered[static_cast<size_t>(sy) * static_cast<size_t>(big) +
                      static_cast<size_t>(sx)]) {
            rim[i] = 1;
            break;
          }
        }
    }

  const glm::vec3 rimColour(0.08f, 0.08f, 0.12f);
  std::vector<uint8_t> rgba(static_cast<size_t>(style.size) * static_cast<size_t>(style.size) * 4);
  const float samples = static_cast<float>(style.supersample * style.supersample);
  for (int y = 0; y < style.size; ++y)
    for (int x = 0; x < style.size; ++x) {
      glm::vec3 sum(0.0f);  // premultiplied
      float alpha = 0.0f;
      for (int sy = 0; sy < style.supersample; ++sy)
        for (int sx = 0; sx < style.supersample; ++sx) {
          const size_t i =
              static_cast<size_t>(y * style.supersample + sy) * static_cast<size_t>(big) +
              static_cast<size_t>(x * style.supersample + sx);
          if (covered[i]) {
            sum += colour[i];
            alpha += 1.0f;
          } else if (rim[i]) {
            sum += rimColour;
            alpha += 1.0f;
          }
        }
      const size_t o =
          (static_cast<size_t>(y) * static_cast<size_t>(style.size) + static_cast<size_t>(x)) * 4;
      // Divides by the samples hit, not by all of them, so edge pixels keep their full colour and
      // only alpha fades. With 4 of 16 samples hit, the colour is the mean of those 4 and alpha is
      // 64. Untouched pixels become transparent white.
      const glm::vec3 straight = alpha > 0.0f ? sum / alpha : glm::vec3(1.0f);
      for (int k = 0; k < 3; ++k)
        rgba[o + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(straight[k] * 255.0f));
      rgba[o + 3] = static_cast<uint8_t>(std::lround(alpha / samples * 255.0f));
    }
  return rgba;
}

}  // namespace icons
