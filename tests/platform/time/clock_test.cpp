// The two clocks: clamped real frame time, game time at the time scale, the frame counter and
// the fixed steps of 0.02 s of game time.

#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine_context.h"
#include "tests/platform/time/time_fixture.h"

namespace engine {
namespace {

TEST(Clock, RealTimeIsClampedAndGameTimeFollowsTheScale) {
  Clock clock;
  EXPECT_EQ(clock.FrameCount(), 0);
  clock.BeginFrame(0.25f);
  EXPECT_EQ(clock.FrameCount(), 1);
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.25f);

  clock.SetTimeScale(0.5f);
  clock.BeginFrame(2.0f);  // a hitch: counted as 1/3 s on both clocks
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), Clock::kMaxFrameTime);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), Clock::kMaxFrameTime * 0.5f);
  clock.BeginFrame(-1.0f);
  EXPECT_EQ(clock.UnscaledDeltaTime(), 0.0f);

  EXPECT_EQ(clock.FrameCount(), 3);
  EXPECT_NEAR(clock.RealTime(), 0.25 + 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(clock.GameTime(), 0.25 + 1.0 / 6.0, 1e-6);
}

TEST(Clock, EveryWriteOfTheTimeScaleReachesTheListenerAndTheLastWins) {
  Clock clock;
  std::vector<float> written;
  clock.SetTimeScaleListener([&](float v) { written.push_back(v); });
  clock.SetTimeScale(0.1f);
  clock.SetTimeScale(1.0f);
  clock.SetTimeScale(-2.0f);  // no running backwards
  EXPECT_EQ(written, (std::vector<float>{0.1f, 1.0f, -2.0f}));
  EXPECT_EQ(clock.TimeScale(), 0.0f);
  clock.BeginFrame(0.25f);
  EXPECT_EQ(clock.DeltaTime(), 0.0f);
  EXPECT_EQ(clock.GameTime(), 0.0);
  EXPECT_FLOAT_EQ(clock.RealTime(), 0.25f);
}

// A hold lowers the pace for its real time under the shared scale, which its writers keep
// writing and reading as if there were none: a pause (0) goes on under it, and what the pause
// puts back afterwards is the shared value, never the hold's.
TEST(Clock, AHoldLowersThePaceForItsRealTimeWithoutTouchingTheSharedScale) {
  constexpr float kFrame = 1.0f / 60.0f;
  struct Case {
    const char* what;
    float shared;                                // the shared scale the whole time
    std::vector<std::pair<float, float>> holds;  // (scale, real seconds), all at once
    int heldFrames;  // frames that run at the lowest scale below `shared`
    float heldScale;
  };
  const Case cases[] = {
      {"a hit-stop of 60 ms is four frames", 1.0f, {{0.05f, 0.06f}}, 4, 0.05f},
      {"one second is sixty frames", 1.0f, {{0.25f, 1.0f}}, 60, 0.25f},
      {"the lowest of two wins while both run", 1.0f, {{0.25f, 0.05f}, {0.05f, 0.05f}}, 3, 0.05f},
      {"a hold above the shared scale changes nothing", 0.1f, {{0.25f, 0.5f}}, 0, 0.1f},
      {"a pause stays a pause", 0.0f, {{0.05f, 0.06f}}, 0, 0.0f},
      {"a hold of no time is none", 1.0f, {{0.05f, 0.0f}}, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clock clock;
    std::vector<float> written;
    int holdsHeard = 0;
    clock.SetTimeScaleListener([&](float v) { written.push_back(v); });
    clock.SetHoldListener([&](float, float) { ++holdsHeard; });
    clock.SetTimeScale(c.shared);
    for (const auto& [scale, seconds] : c.holds) clock.Hold(scale, seconds, false);
    EXPECT_EQ(holdsHeard, static_cast<int>(c.holds.size()));
    EXPECT_FLOAT_EQ(clock.EffectiveTimeScale(), c.heldFrames > 0 ? c.heldScale : c.shared);
    int held = 0;
    for (int frame = 0; frame < 90; ++frame) {
      clock.BeginFrame(kFrame);
      EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), kFrame);
      if (clock.DeltaTime() < kFrame * c.shared - 1e-9f) {
        EXPECT_EQ(frame, held) << "held frames come first and in one run";
        EXPECT_FLOAT_EQ(clock.DeltaTime(), kFrame * c.heldScale);
        ++held;
      } else {
        EXPECT_FLOAT_EQ(clock.DeltaTime(), kFrame * c.shared);
      }
      EXPECT_FLOAT_EQ(clock.TimeScale(), c.shared) << "the shared scale never moves";
    }
    EXPECT_EQ(held, c.heldFrames);
    EXPECT_FALSE(clock.Holding());
    EXPECT_EQ(written, std::vector<float>{c.shared}) << "a hold writes no shared scale";
  }
}

TEST(Clock, OnlyAHeardHoldSlowsTheSound) {
  Clock clock;
  clock.SetTimeScale(0.5f);
  clock.Hold(0.05f, 0.06f, false);  // a hit-stop
  EXPECT_FLOAT_EQ(clock.EffectiveTimeScale(), 0.05f);
  EXPECT_FLOAT_EQ(clock.HeardTimeScale(), 0.5f);
  clock.Hold(0.25f, 1.0f, true);  // a slow motion
  EXPECT_FLOAT_EQ(clock.EffectiveTimeScale(), 0.05f);
  EXPECT_FLOAT_EQ(clock.HeardTimeScale(), 0.25f);
  for (int frame = 0; frame < 5; ++frame) clock.BeginFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.EffectiveTimeScale(), 0.25f) << "the hit-stop is over";
}

// What the pause panel does in the middle of a hit-stop: it keeps the shared scale, stops the
// world and puts that scale back; the hit-stop is over by then and the game runs at full speed.
TEST(Clock, APauseInsideAHoldResumesAtTheSharedScale) {
  Clock clock;
  clock.Hold(0.05f, 0.06f, false);
  clock.BeginFrame(1.0f / 60.0f);
  const float before = clock.TimeScale();  // what the pause panel keeps
  clock.SetTimeScale(0.0f);
  for (int frame = 0; frame < 30; ++frame) clock.BeginFrame(1.0f / 60.0f);
  EXPECT_NEAR(clock.GameTime(), 0.05 / 60.0, 1e-9) << "nothing moved in the pause";
  clock.SetTimeScale(before);
  clock.BeginFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60.0f);
}

TEST(Clock, FixedStepsFitTheGameTimeWithoutDriftAndAtMostEightAFrame) {
  struct Case {
    float frameTime, scale;
    int frames, steps;
  };
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 600, 500},  // 60 Hz: five steps every six frames, for ten seconds
      {1.0f / 60.0f, 0.5f, 600, 250},  // slow motion: fewer steps per real second
      {1.0f / 30.0f, 1.0f, 300, 500}, {1.0f / 60.0f, 0.0f, 60, 0},
      {1.0f / 3.0f, 1.0f, 3, 24},  // a long frame needs 16 steps: capped at 8
  };
  for (const Case& c : cases) {
    Clock clock;
    clock.SetTimeScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      int n = clock.BeginFrame(c.frameTime);
      EXPECT_LE(n, Clock::kMaxFixedStepsPerFrame);
      steps += n;
    }
    EXPECT_EQ(steps, c.steps) << "frame " << c.frameTime << " scale " << c.scale;
  }
}

// Whatever the frame rate, the k-th fixed step of the run ends at k steps of game time.
TEST(Clock, EachFixedStepEndsAtItsOwnGameTimeAtAnyFrameRate) {
  for (float fps : {10.0f, 20.0f, 30.0f, 60.0f, 120.0f}) {
    Clock clock;
    int k = 0;
    for (int frame = 0; frame < static_cast<int>(fps) * 2; ++frame) {
      const int n = clock.BeginFrame(1.0f / fps);
      for (int i = 0; i < n; ++i) {
        clock.BeginFixedStep();
        ++k;
        ASSERT_NEAR(clock.FixedStepEndTime(), k * double(Clock::kFixedStep), 1e-5)
            << fps << " frames per second, step " << k;
        EXPECT_LE(clock.FixedStepEndTime(), clock.GameTime() + 1e-9);
        clock.EndFixedStep();
      }
    }
    EXPECT_GE(k, 99) << fps;
  }
}

class ClockInTheLoop : public testing::TimeFixture {};

TEST_F(ClockInTheLoop, FixedUpdateSeesTheFixedStepAndUpdateTheFrameTime) {
  struct Seen : Component {
    std::vector<float> fixed, frame;
    void FixedUpdate() override { fixed.push_back(Running().Get<Clock>().DeltaTime()); }
    void Update() override { frame.push_back(Running().Get<Clock>().DeltaTime()); }
  };
  Seen* seen = world.CreateObject("Seen").AddComponent<Seen>();
  Frames(2);  // 0.25 s of game time: 12 steps, the first frame's six after Start
  EXPECT_EQ(seen->fixed.size(), 12u);
  for (float dt : seen->fixed) EXPECT_EQ(dt, Clock::kFixedStep);
  EXPECT_EQ(seen->frame, (std::vector<float>{kDt, kDt}));
  EXPECT_FALSE(clock.InFixedStep());
}

}  // namespace
}  // namespace engine
