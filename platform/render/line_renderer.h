#pragma once
// A polyline drawn as a strip that faces the camera (the aim line, chain segments, the
// tutorial stroke). Hidden while the component is disabled.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/material.h"
#include "platform/render/renderer_component.h"

namespace engine {

class LineRenderer : public RendererComponent {
 public:
  /// At least two points for anything to show.
  std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
  /// True: points are world positions; false: relative to this object's transform.
  bool useWorldSpace = true;
  /// Width at the first and the last point, blended along the line. [>= 0] [Units: wu]
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  /// Additive glows; Opaque and Transparent both draw alpha-blended.
  BlendMode blend = BlendMode::Transparent;
  /// Drawn over the scene, after everything else, whatever lies in front (the aim line).
  bool onTop = false;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with copies of the last point (or the origin), or shrinks.
  void SetPositionCount(int count);
  /// Out-of-range indices are ignored with one log line.
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;
  /// Point `index` in world space.
  glm::vec3 WorldPosition(int index) const;
};

}  // namespace engine
