#pragma once
// The screen as the game sees it, in two sizes:
// - the screen itself (Width x Height): the pixels of the interface, the pointer and the
//   camera's projection both ways. It is the window's size (or --size headless) and does not
//   change while the game runs, so the interface keeps its size and place and a touch lands on
//   the same element at every render scale.
// - the resolution (ResolutionWidth x ResolutionHeight): the render target of the 3D picture,
//   which resolution requests set. The renderer stretches that picture over the screen and
//   draws the interface on top at the screen's own pixels, so only the 3D picture loses detail
//   when the resolution drops.
// Also the target frame rate and vertical sync. (DESIGN.md puts the screen under device/; it
// lives here beside the renderer that owns the render target.)

namespace engine {

struct ScreenState {
  int width = 540;  // the screen: interface and pointer pixels
  int height = 1170;
  int resolutionWidth = 540;  // the 3D picture's render target
  int resolutionHeight = 1170;
  float heldScale = 0.0f;    // > 0: the resolution is held at this scale of the screen
  int targetFrameRate = -1;  // -1: no limit beyond vertical sync
  int vSyncCount = 1;        // 0 off, 1 every vertical blank
  bool fullScreen = true;
  int requests = 0;  // resolution requests so far (held ones too)
};

namespace screen {
/// The screen in pixels: what the interface, the pointer and the camera's projection use.
int Width();
int Height();
/// The render target of the 3D picture, as the last resolution request (or the hold) set it.
int ResolutionWidth();
int ResolutionHeight();
/// A resolution request: sets the render target size at once (the renderer resizes its target
/// before the next frame). Counted but ignored while the render scale is held.
void SetResolution(int width, int height, bool fullScreen);
/// Holds the render target at `scale` of the screen (each side truncated, at least 1 pixel)
/// until Reset: later resolution requests change nothing. [scale > 0]
void HoldRenderScale(float scale);
bool RenderScaleHeld();
void SetTargetFrameRate(int fps);
int TargetFrameRate();
void SetVSyncCount(int count);
int VSyncCount();
const ScreenState& State();
/// For the app: the screen a window or the headless run starts with; the resolution matches
/// it and nothing is held.
void Reset(int width, int height);
}  // namespace screen

}  // namespace engine
