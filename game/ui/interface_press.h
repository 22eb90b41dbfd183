#pragma once
// A press that lands on an interface control (a button on a panel) belongs to the control: the
// hero's controllers never take it for the start of a swipe.

#include <glm/glm.hpp>

namespace game {

/// The topmost interface element under `screenPoint`, or one of its parents, takes clicks.
bool OnInterfaceControl(glm::vec2 screenPoint);

}  // namespace game
