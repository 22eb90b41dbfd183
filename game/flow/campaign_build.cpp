/*
 * Checks the build list against the campaign's numbering, stopping at the first mismatch, and
 * tells whether an object carries a SceneLoader.
 */
#include "game/flow/campaign_build.h"

#include "game/flow/scene_loader.h"
#include "platform/core/object.h"

namespace game {

std::optional<std::string> CampaignOrderProblem(const std::vector<std::string>& scenes) {
  if (scenes.size() < 2) return "a start scene and at least one level";
  // Starting at 1 leaves the start scene's name free; "scenes/level2.json" at index 1 is already
  // reported as level 1's problem.
  for (std::size_t i = 1; i < scenes.size(); ++i) {
    const std::string expected = "scenes/level" + std::to_string(i) + ".json";
    if (scenes[i] != expected)
      return "level " + std::to_string(i) + " at build index " + std::to_string(i) + " (" +
             expected + "), not " + scenes[i];
  }
  return std::nullopt;
}

bool HoldsLevelLoader(const engine::Object& object) {
  return object.GetComponent<SceneLoader>() != nullptr;
}

}  // namespace game
