#pragma once
// A marker on cut-face materials in scenes.

#include "platform/core/component.h"

namespace game {

/// Marks cut-face materials in scenes; nothing looks for it.
class CrossSliceMaterial : public engine::Component {};

}  // namespace game
