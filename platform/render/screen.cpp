/*
 * Keeps the screen size, the 3D render resolution and the frame pacing settings in one shared
 * state that the free functions read and write.
 */
#include "platform/render/screen.h"

#include <algorithm>

namespace engine::screen {
namespace {
ScreenState gState;
}

int Width() { return gState.width; }
int Height() { return gState.height; }
int ResolutionWidth() { return gState.resolutionWidth; }
int ResolutionHeight() { return gState.resolutionHeight; }

void SetResolution(int width, int height, bool fullScreen) {
  // Counted before the hold is checked, so held requests show up in the total too.
  ++gState.requests;
  if (RenderScaleHeld()) return;
  gState.resolutionWidth = std::max(1, width);
  gState.resolutionHeight = std::max(1, height);
  gState.fullScreen = fullScreen;
}

void HoldRenderScale(float scale) {
  // Written as a negated comparison so that NaN is turned away along with zero and negatives.
  if (!(scale > 0.0f)) return;
  gState.heldScale = scale;
  // At 540 x 1170, a scale of 0.33 gives 178 x 386.
  gState.resolutionWidth = std::max(1, static_cast<int>(scale * static_cast<float>(gState.width)));
  gState.resolutionHeight =
      std::max(1, static_cast<int>(scale * static_cast<float>(gState.height)));
}

bool RenderScaleHeld() { return gState.heldScale > 0.0f; }
void SetTargetFrameRate(int fps) { gState.targetFrameRate = fps; }
int TargetFrameRate() { return gState.targetFrameRate; }
void SetVSyncCount(int count) { gState.vSyncCount = count; }
int VSyncCount() { return gState.vSyncCount; }
const ScreenState& State() { return gState; }

void Reset(int width, int height) {
  // Also drops the hold, the frame rate settings and the request count.
  gState = ScreenState{};
  gState.width = gState.resolutionWidth = std::max(1, width);
  gState.height = gState.resolutionHeight = std::max(1, height);
}

}  // namespace engine::screen
