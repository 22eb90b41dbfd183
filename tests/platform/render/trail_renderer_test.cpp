// The trail behind a moving object: the line runs from the newest sample to the oldest, the
// tail is cut at the samples' age so it shortens smoothly, it drains within its time once the
// object stops emitting, and game time that stands still (a pause, a hit-stop) holds it.

#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/time/clock.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Trail : public ::testing::Test {
 protected:
  Trail() {
    world_.Context().Provide(clock_);
    Object& blade = world_.CreateObject("Blade");
    line_ = blade.AddComponent<LineRenderer>();
    trail_ = blade.AddComponent<TrailRenderer>();
    trail_->time = 0.2f;
    trail_->minVertexDistance = 0.05f;
    world_.RunStarts();
  }
  ~Trail() override { world_.Context().Remove<Clock>(); }

  // One frame: the clock, then the object moved by `step` along z, then the late update.
  void Frame(float step) {
    clock_.BeginFrame(kFrame);
    Transform& t = trail_->GetTransform();
    t.SetPosition(t.Position() + glm::vec3(0.0f, 0.0f, step));
    world_.RunLateUpdate();
  }
  float Length() const {
    float length = 0.0f;
    for (int i = 1; i < line_->PositionCount(); ++i)
      length += glm::distance(line_->GetPosition(i - 1), line_->GetPosition(i));
    return length;
  }

  Clock clock_;
  kestrune::testing::TestWorld world_;
  LineRenderer* line_ = nullptr;
  TrailRenderer* trail_ = nullptr;
};

TEST_F(Trail, TheLineRunsFromTheObjectBackAlongItsPathAndNoFartherThanItsTime) {
  trail_->Begin();
  for (int frame = 0; frame < 30; ++frame) Frame(0.5f);  // 30 wu/s
  ASSERT_GE(line_->PositionCount(), 2);
  EXPECT_EQ(line_->GetPosition(0), trail_->GetTransform().Position()) << "the head is the object";
  for (int i = 1; i < line_->PositionCount(); ++i)
    EXPECT_LT(line_->GetPosition(i).z, line_->GetPosition(i - 1).z) << "newest first, at " << i;
  // 0.2 s at 30 wu/s behind the object, give or take the float sum of the frames.
  EXPECT_NEAR(Length(), 6.0f, 0.01f);
}

TEST_F(Trail, OnceItStopsEmittingTheTailCatchesUpWithinItsTimeShorteningEveryFrame) {
  trail_->Begin();
  for (int frame = 0; frame < 12; ++frame) Frame(0.5f);
  trail_->End();
  float before = Length();
  int frames = 0;
  while (line_->PositionCount() > 0 && frames < 60) {
    Frame(0.0f);
    ++frames;
    EXPECT_LT(Length(), before + 1e-5f) << "frame " << frames;
    before = Length();
  }
  EXPECT_EQ(line_->PositionCount(), 0);
  EXPECT_EQ(trail_->PointCount(), 0);
  EXPECT_LE(frames, 13) << "0.2 s at 60 frames a second, and the frame it ends in";
}

TEST_F(Trail, StandingGameTimeHoldsTheTrailAndStillnessAddsNoPoints) {
  trail_->Begin();
  for (int frame = 0; frame < 6; ++frame) Frame(0.5f);
  trail_->End();
  const float length = Length();
  clock_.SetTimeScale(0.0f);
  for (int frame = 0; frame < 60; ++frame) Frame(0.0f);
  EXPECT_FLOAT_EQ(Length(), length) << "a pause keeps the streak as it was";

  clock_.SetTimeScale(1.0f);
  trail_->Begin();
  for (int frame = 0; frame < 30; ++frame) Frame(0.0f);
  EXPECT_LE(trail_->PointCount(), 2) << "an object standing still keeps one point and its head";
  EXPECT_NEAR(Length(), 0.0f, 1e-5f);
}

TEST_F(Trail, BeginDropsTheOldStreakAndWithoutALineNothingBreaks) {
  trail_->Begin();
  for (int frame = 0; frame < 6; ++frame) Frame(0.5f);
  trail_->Begin();
  Frame(0.5f);
  EXPECT_LE(Length(), 0.5f + 1e-5f) << "the new streak starts where the object is";

  Object& bare = world_.CreateObject("Bare");
  auto* lone = bare.AddComponent<TrailRenderer>();
  world_.RunStarts();
  lone->Begin();
  Frame(0.5f);
  EXPECT_EQ(lone->PointCount(), 1);
}

}  // namespace
}  // namespace engine
