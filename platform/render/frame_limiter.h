#pragma once
// Keeps the frame rate at screen::TargetFrameRate() by sleeping at the end of a frame (vertical
// sync may hold it lower still). -1 or 0: no limit.

#include <chrono>

namespace engine {

class FrameLimiter {
 public:
  FrameLimiter();
  /// Sleeps until a frame of 1 / target seconds has passed since the last call; returns the
  /// real seconds since the last call (the frame time to give the clock).
  float Wait();
  /// Forgets the last frame (after a pause, so its length is not counted).
  void Reset();

 private:
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace engine
