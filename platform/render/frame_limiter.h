#pragma once
// Keeps the frame rate at screen::TargetFrameRate() (or a rate the caller names) by sleeping at
// the end of a frame (vertical sync may hold it lower still). A rate of -1 or 0: no limit.

#include <chrono>

namespace engine {

class FrameLimiter {
 public:
  FrameLimiter();
  /// Sleeps until a frame of 1 / rate seconds has passed since the last call, the rate being
  /// `fps` when above 0, else the screen's target frame rate; returns the real seconds since
  /// the last call.
  float Wait(int fps = 0);
  /// Forgets the last frame (after a pause, so its length is not counted).
  void Reset();

 private:
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace engine
