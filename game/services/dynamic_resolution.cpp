/*
 * Adjusts the render resolution from the length of single frames. Awake fixes the full size and
 * the time limits, and Update moves CurScale by one step and has ApplyScale request the matching
 * size.
 */
#include "game/services/dynamic_resolution.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"

namespace game {

void DynamicResolution::Awake() {
  engine::screen::SetVSyncCount(0);
  engine::screen::SetTargetFrameRate(60);
  engine::screen::SetResolution(539, 1169, true);
  // The resolution granted, not the screen: the interface keeps the screen's pixels.
  MainRes = glm::vec2(static_cast<float>(engine::screen::ResolutionWidth()),
                      static_cast<float>(engine::screen::ResolutionHeight()));
  DelayTime = Delay;
  // Frame rates become frame times: 40 gives 0.025 s and 55 about 0.018 s. Frames between the two
  // change nothing, which keeps the scale from swinging back and forth.
  MinFPSS = 1.0f / static_cast<float>(MinFPS);
  MaxFPSS = 1.0f / static_cast<float>(MaxFPS);
  GetWorld().DontDestroyOnLoad(GetObject());
}

void DynamicResolution::Update() {
  // A render scale held from the command line switches the adaptation off.
  if (engine::screen::RenderScaleHeld()) return;
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  if (!(static_cast<float>(clock.GameTime()) > DelayTime)) return;
  float dt = clock.DeltaTime();
  if (dt > MinFPSS) {
    if (CurScale > MinScale) {
      CurScale = CurScale - ScaleStep;
      ApplyScale();
    }
  } else if (CurScale < 1.0f && dt < MaxFPSS) {
    CurScale = CurScale + ScaleStep;
    ApplyScale();
  }
  // The wait restarts even when no step was taken.
  DelayTime = static_cast<float>(clock.GameTime()) + 0.5f;
}

void DynamicResolution::ApplyScale() {
  float w = CurScale * MainRes.x;
  float h = CurScale * MainRes.y;
  // The casts drop fractions: 0.95 of 539 is 512.05, so 512 is requested.
  engine::screen::SetResolution(static_cast<int>(w), static_cast<int>(h), true);
}

}  // namespace game
