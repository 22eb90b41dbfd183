#pragma once
// Internal: the frame target shown in the window, scaled and letterboxed.

namespace engine {
class Window;
}

namespace engine::render::detail {

class GlFrameTargets;

/// Blits the last frame into the window's drawable with black bars and swaps; nothing for an
/// offscreen window or before the first frame.
void PresentFrame(Window& window, const GlFrameTargets& targets);

}  // namespace engine::render::detail
