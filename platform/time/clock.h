#pragma once
// The two clocks. Game time runs at the time scale; real time does not, and neither counts
// time spent with the app paused. The engine context's clock
// (`Running().Get<Clock>()`) is the game's: the frame loop advances it, everyone else reads it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine_context.h"

namespace engine {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;  // seconds of game time per physics step
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  Clock();
  ~Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  /// One shared value with many writers; the last write wins.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  /// Called on every SetTimeScale (the report records the writes).
  void SetTimeScaleListener(std::function<void(float)> listener) {
    listener_ = std::move(listener);
  }

  /// Holds the game's pace at no more than `scale` for the next `realSeconds` of the real clock,
  /// under whatever the shared time scale is meanwhile: a hit-stop or the slow motion on a kill
  /// that the aim's slow motion, the pause panel and the other writers never see, and that
  /// never has to put back what it found. Holds overlap; the lowest of those running wins. It
  /// takes effect from the next frame. A `heard` hold slows the sound as the shared scale does;
  /// a hit-stop is too short to be heard as anything but a sound going flat.
  void Hold(float scale, float realSeconds, bool heard);
  /// Called on every Hold with its scale and length (the report records them).
  void SetHoldListener(std::function<void(float scale, float realSeconds)> listener) {
    holdListener_ = std::move(listener);
  }
  /// The scale the next frame runs at as things stand: the shared time scale, or the lowest
  /// hold's when lower.
  float EffectiveTimeScale() const { return LowestScale(false); }
  /// The scale the sound's slow motion follows: the shared one, or the lowest heard hold's.
  float HeardTimeScale() const { return LowestScale(true); }
  /// Whether a hold still runs into the next frame.
  bool Holding() const { return !holds_.empty(); }

  /// Game time of this frame (the fixed step inside a fixed step).
  float DeltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float UnscaledDeltaTime() const { return realDeltaTime_; }
  float FixedDeltaTime() const { return kFixedStep; }
  /// Frames since the app started; the first frame is 1.
  int64_t FrameCount() const { return frameCount_; }
  /// Seconds since start on each clock.
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }

  /// Starts a frame that took `realSeconds`; returns how many fixed steps it runs.
  int BeginFrame(float realSeconds);
  void BeginFixedStep() {
    inFixedStep_ = true;
    // The frame's steps end at whole steps before what the accumulator carries on.
    fixedStepEnd_ = gameTime_ - fixedAccumulator_ - double(kFixedStep) * (pendingSteps_ - 1);
    if (pendingSteps_ > 0) --pendingSteps_;
  }
  void EndFixedStep() { inFixedStep_ = false; }
  bool InFixedStep() const { return inFixedStep_; }
  /// Game time the current (or last) fixed step simulates up to: code that moves a body along
  /// a path of game time places it here, so its steps are the same at any frame rate.
  double FixedStepEndTime() const { return fixedStepEnd_; }
  /// Game time carried to the next fixed step, as a fraction of a step (0 to 1): how far
  /// rendering sits between the last two physics poses.
  float FixedStepFraction() const {
    double f = fixedAccumulator_ / kFixedStep;
    return static_cast<float>(f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f);
  }

 private:
  struct HoldLeft {
    float scale;
    double realSeconds;  // still to run
    bool heard;
  };
  float LowestScale(bool heardOnly) const;
  float timeScale_ = 1.0f;
  std::vector<HoldLeft> holds_;
  std::function<void(float, float)> holdListener_;
  float deltaTime_ = 0.0f;
  float realDeltaTime_ = 0.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  double fixedStepEnd_ = 0.0;
  int pendingSteps_ = 0;  // fixed steps of this frame not begun yet
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  std::function<void(float)> listener_;
};

/// Which clock a wait, a tween or a delayed call counts on. Every call site names one.
enum class TimeKind { Game, Real };

}  // namespace engine
