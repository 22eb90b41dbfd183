#pragma once
// A joint that welds two bodies.

#include "platform/physics/joint.h"

namespace engine {

/// Holds the two bodies in their rest pose (welded parts).
class FixedJoint : public Joint {
 public:
  FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace engine
