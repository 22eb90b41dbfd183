#pragma once
// Fonts are baked when a scene loads, not when a label first shows: a panel that appears in
// play (the win panel, a score pop-up) must not stall its frame baking an atlas.

#include <vector>

#include "platform/render/overlay.h"

namespace engine {
class World;
}

namespace engine::ui {

/// Bakes the atlas of every label in the world, templates and inactive objects included.
/// Returns how many atlases it found or baked.
int PrepareFontAtlases(const World& world);

/// The textures the interface may draw: every image's sprite and every label's atlas, of
/// templates and inactive objects too (a renderer sends them to the GPU during the load).
std::vector<TextureId> InterfaceTextures(const World& world);

}  // namespace engine::ui
