#pragma once
// Navigation entry points for the frame loop and start-up.

namespace engine {

namespace nav {
/// Advances every agent on the active surface by `dt` seconds of game time and moves their
/// objects. Run once per frame, after Update (and its routines and tweens), so agents see this
/// frame's destinations and stop flags. Does nothing for dt <= 0 or without a mesh.
void UpdateAgents(float dt);
}  // namespace nav

/// Registers NavSurface and NavAgent with their designer fields.
void RegisterNavTypes();

}  // namespace engine
