#pragma once
// A headless world with the app's real frame loop (tests/support/frame_harness.h; no physics,
// animators or rendering) and frames of 1/8 s, a length that sums exactly in binary so timings can
// be compared as equal.

#include <gtest/gtest.h>

#include <functional>

#include "platform/app/frame_loop.h"
#include "platform/content/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "tests/platform/core/probe.h"
#include "tests/support/frame_harness.h"

namespace engine::testing {

class TimeFixture : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  static constexpr float kDt = 0.125f;

  TimeFixture() {
    RegisterProbeTypes();
    TheJournal().Clear();
  }

  void Frame() { RunFrame(kDt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames until `done` holds after one (at most `limit`); returns the frame counter then,
  /// or -1 when it never held.
  int64_t FrameWhen(const std::function<bool()>& done, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      Frame();
      if (done()) return clock.FrameCount();
    }
    return -1;
  }
  Probe& Owner(const std::string& name = "Owner") {
    return *AddProbe(world.CreateObject(name), name);
  }
};

}  // namespace engine::testing
