#pragma once
// The autoplayer's answer to enemies that fight back: a bullet closing in on the hero is cut
// (the dash also carries the hero through it unharmed) before anything else is aimed at.

#include <glm/glm.hpp>
#include <optional>

namespace game {

/// Where to aim to cut the nearest bullet that will reach `hero` soon, or none. `reach` is the
/// dash length.
std::optional<glm::vec3> ThreatAimPoint(const glm::vec3& hero, float reach);

}  // namespace game
