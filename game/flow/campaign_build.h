#pragma once
// What the campaign needs of the build list: the start scene at index 0 holds the level loader
// and no level does, and level N (its number shown, saved and rewarded) is build index N, in the
// file the level tool writes for it.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace game {

/// Why `scenes` (the build list) is not the campaign's order, or nullopt: index 0 any start
/// scene, then "scenes/level1.json", "scenes/level2.json", ... with no gap.
std::optional<std::string> CampaignOrderProblem(const std::vector<std::string>& scenes);

/// True when the object carries the start scene's level loader (SceneLoader).
bool HoldsLevelLoader(const engine::Object& object);

}  // namespace game
