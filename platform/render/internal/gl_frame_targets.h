#pragma once
// Internal: the scene target at the 3D picture's resolution (multisampled when the driver
// allows, with its resolve texture) and the frame target at the screen's size.

#include "platform/render/internal/gl_api.h"

namespace engine::render::detail {

class GlFrameTargets {
 public:
  GlFrameTargets() = default;
  GlFrameTargets(const GlFrameTargets&) = delete;
  GlFrameTargets& operator=(const GlFrameTargets&) = delete;
  /// Needs the GL context current.
  ~GlFrameTargets() { Destroy(); }

  /// The sample count the scene target asks for, read from the driver once.
  void ChooseSamples();
  int Samples() const { return samples_; }
  /// Remakes the targets when a size changed (which also forgets the last frame).
  void Ensure(int width, int height, int frameWidth, int frameHeight);

  int width = 0, height = 0;            // scene targets: the 3D picture's resolution
  int frameWidth = 0, frameHeight = 0;  // frame target: the screen, where the overlay draws
  GLuint sceneFbo = 0, sceneColorRb = 0, sceneDepthRb = 0;
  GLuint resolveFbo = 0, resolveTex = 0;  // resolveFbo is 0 without multisampling
  GLuint targetFbo = 0, targetTex = 0;
  bool hasFrame = false;  // the frame target holds a rendered frame

 private:
  void Destroy();
  int samples_ = 1;
};

}  // namespace engine::render::detail
