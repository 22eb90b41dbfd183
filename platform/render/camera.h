#pragma once
// The camera, its projection both ways, and the camera rig.
//
// A Camera looks along its object's forward (+z) axis with +y up and +x to the screen's right.
// Screen points are pixels of the screen (screen::Width() x screen::Height()), origin at the
// bottom-left, y up; the 3D picture's render scale does not enter them.
//
// Rig: VirtualCamera components describe where a camera would like to be; the CameraBrain on
// the main camera follows the live one (highest priority among the active ones; ties go to the
// one switched on last) every LateUpdate, and blends briefly when the live one changes.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {

class Object;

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

class VirtualCamera : public Component {
 public:
  /// The live camera is the active one with the highest priority.
  int priority = 10;
  /// Object followed at `followOffset`; without it the camera stays at its own transform.
  Ref<Object> follow;
  /// Object looked at; without it the camera looks along -followOffset (toward the target).
  Ref<Object> lookAt;
  /// Camera position relative to the follow target, in world axes. Code may change it at any
  /// time (the zoom eases its x). [Units: wu]
  glm::vec3 followOffset{-16.0f, 2.0f, 0.0f};
  /// Moves the camera and the point it looks at together, in world axes: a pan away from the
  /// follow target (the aim framing). [Units: wu]
  glm::vec3 pan{0.0f};
  /// Vertical field of view given to the main camera. [1..179] [Units: degrees]
  float fieldOfView = 50.0f;

  /// Where this camera wants to be this frame (also written to its own transform).
  void ComputePose(glm::vec3& position, glm::quat& rotation);
  /// Grows each time the camera is switched on; the latest wins priority ties.
  uint64_t ActivationStamp() const { return activationStamp_; }

  void OnEnable() override;

 private:
  uint64_t activationStamp_ = 0;
};

class CameraBrain : public Component {
 public:
  /// Length of the ease in-out between two live cameras, on the real clock. [>= 0] [Units: s]
  float blendTime = 0.5f;

  /// The virtual camera that drives the main camera now (null when none is active).
  VirtualCamera* Live() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  /// Picks the live camera among the active ones (null when none).
  static VirtualCamera* ChooseLive(const class World& world);

  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  glm::vec3 fromPosition_{0.0f};
  glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float fromFov_ = 50.0f;
};

}  // namespace engine
