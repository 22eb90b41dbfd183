#pragma once
// The built-in player's boss tactics: cut through the boss while no strike is due, and keep out
// of a due strike's reach otherwise.

#include <glm/glm.hpp>

namespace game {

class PlayerInput;

enum class BossPlan {
  NoBoss,  // no living boss: play the level as any other
  Aim,     // swipe with the chosen stick vector
  Wait,    // stay put: every reachable spot is worse than this one
};

/// The next swipe against the level's boss, if there is one.
BossPlan PlanBossSwipe(const PlayerInput& player, glm::vec2& aim);

}  // namespace game
