#include "platform/render/screen.h"

#include <algorithm>

namespace engine::screen {
namespace {
ScreenState gState;
}

int Width() { return gState.width; }
int Height() { return gState.height; }
void SetResolution(int width, int height, bool fullScreen) {
  gState.width = std::max(1, width);
  gState.height = std::max(1, height);
  gState.fullScreen = fullScreen;
  ++gState.requests;
}
void SetTargetFrameRate(int fps) { gState.targetFrameRate = fps; }
int TargetFrameRate() { return gState.targetFrameRate; }
void SetVSyncCount(int count) { gState.vSyncCount = count; }
int VSyncCount() { return gState.vSyncCount; }
const ScreenState& State() { return gState; }
void Reset(int width, int height) {
  gState = ScreenState{};
  gState.width = width;
  gState.height = height;
}

}  // namespace engine::screen
