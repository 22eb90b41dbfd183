#pragma once
// The camera and its projection both ways.
//
// A Camera looks along its object's forward (+z) axis with +y up and +x to the screen's right.
// Screen points are pixels of the screen (screen::Width() x screen::Height()), origin at the
// bottom-left, y up; the 3D picture's render scale does not enter them.
//
// The camera rig that moves the main camera is in virtual_camera.h and camera_brain.h.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Sky = 0, SolidColor = 1 };

class Camera : public Component {
 public:
  /// Vertical field of view. [1..179] [Units: degrees]
  float fieldOfView = 50.0f;
  /// Clip planes. [0 < nearClip < farClip] [Units: wu]
  float nearClip = 0.3f;
  float farClip = 300.0f;
  /// Sky: a vertical gradient (top, horizon, bottom); SolidColor: `backgroundColor`.
  CameraClear clear = CameraClear::Sky;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  glm::vec4 skyTopColor{0.32f, 0.55f, 0.86f, 1.0f};
  glm::vec4 skyHorizonColor{0.93f, 0.8f, 0.72f, 1.0f};
  glm::vec4 skyBottomColor{0.55f, 0.5f, 0.58f, 1.0f};
  /// Distance fog toward the horizon colour (the background colour with SolidColor).
  bool fog = true;
  float fogStart = 25.0f;  // [Units: wu]
  float fogEnd = 120.0f;   // [> fogStart] [Units: wu]

  /// First active, enabled Camera tagged "MainCamera", else the first active, enabled Camera;
  /// null when the running engine context's world has none.
  static Camera* Main();

  /// World to view space (view space is right-handed for GL: the camera looks down -z).
  glm::mat4 ViewMatrix() const;
  /// Perspective projection for the given aspect (width / height).
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// Projection * view for the current screen size.
  glm::mat4 ViewProjection() const;

  /// Pixel position of a world point; z is its distance in front of the camera along the view
  /// axis (negative behind the camera).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The ray from the near plane through a pixel (z of `screen` is ignored).
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const {
    return ScreenPointToRay(glm::vec2(screen));
  }
};

}  // namespace engine
