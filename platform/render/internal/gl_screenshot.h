#pragma once
// Internal: the frame target read back as opaque RGBA pixels (screenshots, offscreen runs).

#include <cstdint>
#include <vector>

namespace engine::render::detail {

class GlFrameTargets;

/// The last frame, bottom row first; false before the first frame.
bool ReadFramePixels(const GlFrameTargets& targets, std::vector<uint8_t>& rgba, int& width,
                     int& height);

}  // namespace engine::render::detail
