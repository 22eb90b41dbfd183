/*
 * Turns a line's points into a ribbon that faces the camera and appends it to the shared sprite
 * vertices. Each point is widened into two edge points, and each pair of neighbouring points makes
 * one quad. The whole line becomes a single batch, counted in quads.
 */
#include "platform/render/internal/gl_line_quads.h"

#include <algorithm>

#include "platform/render/internal/gl_blend.h"
#include "platform/render/line_renderer.h"

namespace engine::render::detail {

void AppendLineQuads(const LineRenderer& line, const glm::vec3& cameraPos, SpriteQuads& out) {
  std::vector<SpriteVertex>& vertices = out.vertices;
  int n = line.PositionCount();
  uint32_t first = uint32_t(vertices.size() / 4);
  glm::vec3 prevA(0.0f), prevB(0.0f);
  glm::vec4 prevColor(0.0f);
  float prevT = 0.0f;
  for (int i = 0; i < n; ++i) {
    glm::vec3 p = line.WorldPosition(i);
    // The neighbours are clamped at both ends, so an inner point takes its direction from both
    // sides and an end point from its only segment.
    glm::vec3 before = line.WorldPosition(std::max(0, i - 1));
    glm::vec3 after = line.WorldPosition(std::min(n - 1, i + 1));
    glm::vec3 tangent = after - before;
    // Coinciding points have no direction, so any fixed axis will do.
    if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(0, 1, 0);
    glm::vec3 side = glm::cross(tangent, cameraPos - p);
    float len = glm::length(side);
    // The cross product vanishes when the line points straight at the camera; dividing by that
    // length would spoil the vertices.
    side = len > 1e-9f ? side / len : glm::vec3(1, 0, 0);
    float t = float(i) / float(n - 1);
    float width = line.startWidth + (line.endWidth - line.startWidth) * t;
    glm::vec4 color = glm::mix(line.startColor, line.endColor, t);
    const MaterialPropertyBlock& block = line.PropertyBlock();
    if (block.HasBaseColor()) color *= block.BaseColor();
    glm::vec3 a = p - side * (width * 0.5f), b = p + side * (width * 0.5f);
    // A quad needs the previous point's edge, so n points give n - 1 quads, and a single point
    // gives none and no batch.
    if (i > 0) {
      uint32_t c0 = PackColor(prevColor), c1 = PackColor(color);
      vertices.push_back({prevA, {prevT, 0}, c0});
      vertices.push_back({a, {t, 0}, c1});
      vertices.push_back({b, {t, 1}, c1});
      vertices.push_back({prevB, {prevT, 1}, c0});
    }
    prevA = a;
    prevB = b;
    prevColor = color;
    prevT = t;
  }
  uint32_t quads = uint32_t(vertices.size() / 4) - first;
  if (quads)
    out.batches.push_back({first, quads, line.blend == BlendMode::Additive, 2, 0, line.onTop});
}

}  // namespace engine::render::detail
