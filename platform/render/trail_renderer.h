#pragma once
// A streak behind a moving object (the blade's path in a dash). While `emitting`, the object's
// world position is sampled every frame; each sample lives `time` seconds of game time, and the
// LineRenderer on the same object is drawn through the living samples from the newest (its
// start width and colour) to the oldest (its end ones). The tail is cut where the samples reach
// their age, so the streak shortens smoothly and is gone `time` after the last sample; a pause
// or a hit-stop holds it as it is.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/line_renderer.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  /// Samples the object's position; off, the streak drains away.
  bool emitting = false;
  /// How long a sample lives. [> 0] [Units: s]
  float time = 0.2f;
  /// A new sample is kept once the object has moved this far from the last one. [>= 0] [wu]
  float minVertexDistance = 0.05f;

  /// Starts sampling with a fresh streak (the old one is dropped).
  void Begin();
  /// Stops sampling; what was drawn drains away over `time`.
  void End() { emitting = false; }
  /// Drops every sample at once.
  void Clear();
  /// Samples still alive (the head included while emitting).
  int PointCount() const { return static_cast<int>(samples_.size()); }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Sample {
    glm::vec3 position;
    double born;  // game time
  };
  void WriteLine();

  std::vector<Sample> samples_;  // oldest first
  Ref<LineRenderer> line_;
};

}  // namespace engine
