#pragma once
// Where a dash ends. The dash is a tween that ignores collisions, so the hero would pass
// through whatever lies on its way; a dash that runs level or falls stops where its standing
// body would first meet solid level geometry instead. A rising dash is a jump and passes up
// through platforms, as the levels are built for. Whatever the slicer can cut is not solid: the
// dash cuts it.

#include <glm/glm.hpp>

#include "platform/core/layer_mask.h"
#include "platform/core/object.h"

namespace game {

/// Layers that stop a dash: ground the hero stands on that the slicer cannot cut.
constexpr engine::LayerMask SolidLayers(engine::LayerMask groundLayer,
                                        engine::LayerMask sliceLayer) {
  return {groundLayer.bits & ~sliceLayer.bits};
}

/// The end of a dash of `hero` from `from` toward `to`: `to`, or, when the dash does not rise,
/// the point short of it where the hero's capsule, standing upright, would touch a collider of
/// `solid`. A hero without a capsule collider dashes the whole way.
glm::vec3 DashStop(const engine::Object& hero, const glm::vec3& from, const glm::vec3& to,
                   engine::LayerMask solid);

}  // namespace game
