#pragma once
// Building a controller from its parsed file: for the module's reader and its tests.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace engine::anim {

/// Builds a controller from parsed JSON. `clips` are the clips that states name (the
/// model's, when the JSON names none); `where` names the source in messages.
ControllerResult ParseAnimatorController(const nlohmann::json& json,
                                         const std::vector<AnimationClipPtr>& clips,
                                         const std::string& where);

}  // namespace engine::anim
