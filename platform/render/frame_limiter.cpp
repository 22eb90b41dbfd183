#include "platform/render/frame_limiter.h"

#include <thread>

#include "platform/render/screen.h"

namespace engine {

FrameLimiter::FrameLimiter() { Reset(); }

void FrameLimiter::Reset() { last_ = deadline_ = std::chrono::steady_clock::now(); }

float FrameLimiter::Wait(int wanted) {
  using namespace std::chrono;
  const int fps = wanted > 0 ? wanted : screen::TargetFrameRate();
  auto now = steady_clock::now();
  if (fps > 0) {
    auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
    deadline_ += frame;
    // Far behind (a hitch, a breakpoint): start counting again instead of racing to catch up.
    if (deadline_ < now - frame) deadline_ = now;
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    now = steady_clock::now();
  } else {
    deadline_ = now;
  }
  float seconds = duration<float>(now - last_).count();
  last_ = now;
  return seconds;
}

}  // namespace engine
