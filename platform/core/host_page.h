#pragma once
// Whether the program runs in a web page. A wasm build run by node (the tests, the headless
// game) has no page: no canvas to draw in, no gamepads and no audio context, and SDL's
// browser backends would fail on the missing page objects instead of reporting an error.

namespace engine {

/// True natively and in a browser; false for wasm under node.
bool HasHostPage();

}  // namespace engine
