#pragma once
// Where a dash goes. The dash is a tween that ignores collisions, so its route is planned
// first, against solid level geometry, and the aim line shows that route:
// - a dash along or into the ground slides along it, over a slope as steep as 50 degrees, and
//   goes on for the line's length or to the first wall; off a ledge it goes on down;
// - a rising dash is a jump and passes up through platforms and over walls, as the levels
//   are built for, but never ends inside a block: it ends at the last free position on its
//   way.
// Whatever the slicer can cut is not solid: the dash cuts it.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/layer_mask.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

/// Layers that stop a dash: ground the hero stands on that the slicer cannot cut.
constexpr engine::LayerMask SolidLayers(engine::LayerMask groundLayer,
                                        engine::LayerMask sliceLayer) {
  return {groundLayer.bits & ~sliceLayer.bits};
}

/// What ended a dash short of its line's length.
enum class DashHalt {
  Length,  // went the whole way
  Wall,    // met a wall or a slope too steep to climb
  Floor,   // went straight down onto the ground
  Block,   // a jump whose end lay inside a block: it ends below or before it
};

const char* DashHaltName(DashHalt halt);

struct DashRoute {
  std::vector<glm::vec3> points;  // the start, the corners, the end (at least two)
  DashHalt halt = DashHalt::Length;

  glm::vec3 Start() const { return points.front(); }
  glm::vec3 End() const { return points.back(); }
  float Length() const;
  /// The point `fraction` (0..1) of the way along the route.
  glm::vec3 At(float fraction) const;
};

/// The route of a dash of `hero` from `from` toward `to`. A hero without an enabled capsule
/// collider dashes straight the whole way.
DashRoute PlanDash(const engine::Object& hero, const glm::vec3& from, const glm::vec3& to,
                   engine::LayerMask solid);

/// The end of that route.
inline glm::vec3 DashStop(const engine::Object& hero, const glm::vec3& from, const glm::vec3& to,
                          engine::LayerMask solid) {
  return PlanDash(hero, from, to, solid).End();
}

}  // namespace game
