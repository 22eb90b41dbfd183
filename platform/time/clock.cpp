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

int Clock::BeginFrame(float realSeconds) {
  realDeltaTime_ = std::clamp(realSeconds, 0.0f, kMaxFrameTime);
  deltaTime_ = realDeltaTime_ * timeScale_;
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
  if (steps == kMaxFixedStepsPerFrame)
    fixedAccumulator_ = std::min(fixedAccumulator_, double(kFixedStep));
  pendingSteps_ = steps;
  return steps;
}

}  // namespace engine
