#pragma once
// A joint that turns about one axis.

#include <glm/glm.hpp>

#include "platform/physics/joint.h"

namespace engine {

/// Turns about `axis` only (knees, elbows, doors).
class HingeJoint : public Joint {
 public:
  HingeJoint() : Joint(Kind::Hinge) {}
  bool useLimits = true;
  /// Lowest and highest angle about `axis`. [Limit: -180 <= low <= 0 <= high <= 180] [deg]
  glm::vec2 limits{-90.0f, 90.0f};
};

}  // namespace engine
