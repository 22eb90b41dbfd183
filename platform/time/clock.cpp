/*
 * Turns each frame's real length into game time and a count of fixed physics steps. BeginFrame
 * clamps the length, scales it by the shared scale or a lower hold, ages the holds, then takes
 * whole steps out of an accumulator that carries the remainder over.
 */
#include "platform/time/clock.h"

#include <algorithm>
#include <cassert>

namespace engine {

Clock::Clock() = default;
Clock::~Clock() = default;

void Clock::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
  if (listener_) listener_(scale);
}

void Clock::Hold(float scale, float realSeconds, bool heard) {
  const float clamped = std::max(0.0f, scale);
  if (realSeconds > 0.0f) holds_.push_back({clamped, double(realSeconds), heard});
  if (holdListener_) holdListener_(clamped, realSeconds);
}

// Starting from the shared scale means holds can only slow things: at 0.5, with an unheard hold of
// 0.1, the result is 0.1, or 0.5 for heardOnly.
float Clock::LowestScale(bool heardOnly) const {
  float scale = timeScale_;
  for (const HoldLeft& hold : holds_)
    if (hold.heard || !heardOnly) scale = std::min(scale, hold.scale);
  return scale;
}

int Clock::BeginFrame(float realSeconds) {
  realDeltaTime_ = std::clamp(realSeconds, 0.0f, kMaxFrameTime);
  // A hold covers every frame that starts inside its real time.
  deltaTime_ = realDeltaTime_ * EffectiveTimeScale();
  for (HoldLeft& hold : holds_) hold.realSeconds -= realDeltaTime_;
  std::erase_if(holds_, [](const HoldLeft& hold) { return hold.realSeconds <= 1e-9; });
  ++frameCount_;
  realTime_ += realDeltaTime_;
  gameTime_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  // A small tolerance keeps 60 Hz frames of 0.02 s steps from drifting on float error.
  while (fixedAccumulator_ + 1e-7 >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
  }
  // At scale 1 a 1/3 s frame runs 8 steps (0.16 s); the 0.173 s left is cut to 0.02, so no backlog
  // builds up.
  if (steps == kMaxFixedStepsPerFrame)
    fixedAccumulator_ = std::min(fixedAccumulator_, double(kFixedStep));
  pendingSteps_ = steps;
  return steps;
}

}  // namespace engine
