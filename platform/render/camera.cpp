/*
 * Converts between world space and screen pixels for a perspective camera. The view matrix comes
 * from the object's position and rotation, the projection from the public lens fields, and both
 * are rebuilt on every call, so edits take effect at once. The two point conversions share these
 * matrices and the screen size, so a change to one pixel mapping must be mirrored in the other.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"

namespace engine {
namespace {

// Clamped to 1 so that the aspect ratio and the pixel division stay finite when the screen reports
// a zero size.
glm::vec2 ScreenSize() {
  return glm::vec2(float(std::max(1, screen::Width())), float(std::max(1, screen::Height())));
}

}  // namespace

Camera* Camera::Main() {
  World* world = FindRunning<World>();
  if (!world) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : world->FindAll<Camera>()) {
    if (!c->Enabled()) continue;
    if (c->GetObject().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  glm::mat4 world = glm::mat4_cast(t.Rotation());
  world[3] = glm::vec4(t.Position(), 1.0f);
  // Our cameras look along +z; GL's look along -z. Flipping z keeps +x on the screen's right.
  glm::mat4 flip(1.0f);
  flip[2][2] = -1.0f;
  return flip * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  float n = std::max(1e-4f, nearClip);
  // Keeps far above near, or the projection's depth terms would divide by zero.
  float f = std::max(n * 1.001f, farClip);
  return glm::perspective(fov, std::max(1e-4f, aspect), n, f);
}

glm::mat4 Camera::ViewProjection() const {
  glm::vec2 size = ScreenSize();
  return ProjectionMatrix(size.x / size.y) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec2 size = ScreenSize();
  glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = ProjectionMatrix(size.x / size.y) * view;
  // w is zero for points on the camera's own plane. Behind it w is negative and x and y come out
  // mirrored, so test the returned z first.
  float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
  glm::vec2 ndc = glm::vec2(clip) / w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, -view.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
  glm::vec2 size = ScreenSize();
  glm::mat4 inv = glm::inverse(ViewProjection());
  glm::vec2 ndc = screenPoint / size * 2.0f - 1.0f;
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  return {a, glm::normalize(b - a)};
}

}  // namespace engine
