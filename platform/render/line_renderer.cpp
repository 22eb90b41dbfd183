/*
 * Guards the points of a polyline: a bad index is logged and dropped on a write, and gives the
 * origin on a read.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) count = 0;
  // Copied before the resize, so added points repeat the old last one and the visible line keeps
  // its shape.
  glm::vec3 fill = positions.empty() ? glm::vec3(0.0f) : positions.back();
  positions.resize(size_t(count), fill);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= PositionCount()) {
    LogWarn("LineRenderer: " + ToString() + " has no point " + std::to_string(index));
    return;
  }
  positions[size_t(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
  return positions[size_t(index)];
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
  glm::vec3 p = GetPosition(index);
  // A bad index in local mode ends up at the object's own origin, since the zero point is
  // transformed too.
  return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

}  // namespace engine
