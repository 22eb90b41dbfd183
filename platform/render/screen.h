#pragma once
// The screen as the game sees it: the size of the render target in pixels (what resolution
// requests set), the target frame rate and vertical sync. The window scales the render target
// to its own size. (DESIGN.md puts the screen under device/; it lives here beside the renderer
// that owns the render target.)

namespace engine {

struct ScreenState {
  int width = 540;
  int height = 1170;
  int targetFrameRate = -1;  // -1: no limit beyond vertical sync
  int vSyncCount = 1;        // 0 off, 1 every vertical blank
  bool fullScreen = true;
  int requests = 0;  // resolution requests so far
};

namespace screen {
int Width();
int Height();
/// Sets the render target size at once (the renderer resizes its target before the next frame).
void SetResolution(int width, int height, bool fullScreen);
void SetTargetFrameRate(int fps);
int TargetFrameRate();
void SetVSyncCount(int count);
int VSyncCount();
const ScreenState& State();
/// For the app: the size a window or the headless run starts with.
void Reset(int width, int height);
}  // namespace screen

}  // namespace engine
