#pragma once
// The treasure chest: a static model with its front (the lock) on +x, which faces the camera
// in a level, and its base on y = 0.

#include "tools/chargen/gltf_writer.h"

namespace chargen {

/// Wooden body with iron bands, a lid standing ajar on its back hinge, gold heaped inside.
Model Chest();

}  // namespace chargen
