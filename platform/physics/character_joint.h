#pragma once
// A ball joint with limits, for the bones of a figure.

#include <glm/glm.hpp>

#include "platform/physics/joint.h"

namespace engine {

/// A ball joint with limits (hips, shoulders, spine, neck): twist about `axis`, the first
/// swing about `secondaryAxis`, the second about their cross product.
class CharacterJoint : public Joint {
 public:
  CharacterJoint() : Joint(Kind::Character) {}
  /// [Limit: -90 < low <= 0 <= high < 90] [deg]
  glm::vec2 twistLimits{-30.0f, 30.0f};
  /// [Limit: -180 <= low <= 0 <= high <= 180] [deg]
  glm::vec2 swing1Limits{-45.0f, 45.0f};
  /// [Limit: -180 <= low <= 0 <= high <= 180] [deg]
  glm::vec2 swing2Limits{-45.0f, 45.0f};
};

}  // namespace engine
