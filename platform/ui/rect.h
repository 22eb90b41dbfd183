#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).

#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  /// Edges count as inside, so a point on a shared edge hits both neighbours.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
