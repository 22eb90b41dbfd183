#include "game/services/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/screen.h"
#include "tests/game/ui/game_frame_fixture.h"

namespace game {
namespace {

using engine::Object;

struct Size {
  int w, h;
  bool operator==(const Size&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.w << " x " << s.h; }

class DynamicResolutionTest : public testing::GameFrameFixture {
 protected:
  DynamicResolution& Make(float delay = 0.0f) {
    Object& o = world.CreateObject("DynamicResolution");
    o.SetActive(false);
    auto* d = o.AddComponent<DynamicResolution>();
    d->Delay = delay;
    o.SetActive(true);
    requestsSeen = engine::screen::State().requests;
    return *d;
  }

  /// Runs frames of `realSeconds` until the real clock reaches `until`; records every
  /// resolution request with the real time it was made at.
  void RunRecording(double until, float realSeconds) {
    while (clock.RealTime() + realSeconds * 0.5 < until) {
      Frame(realSeconds);
      if (engine::screen::State().requests != requestsSeen) {
        requestsSeen = engine::screen::State().requests;
        sizes.push_back({engine::screen::ResolutionWidth(), engine::screen::ResolutionHeight()});
        times.push_back(clock.RealTime());
      }
    }
  }

  int requestsSeen = 0;
  std::vector<Size> sizes;
  std::vector<double> times;
};

TEST_F(DynamicResolutionTest, CreationFixesFrameRateAndStartResolutionAndSurvivesLoads) {
  DynamicResolution& d = Make();
  EXPECT_EQ(engine::screen::VSyncCount(), 0);
  EXPECT_EQ(engine::screen::TargetFrameRate(), 60);
  EXPECT_EQ(engine::screen::ResolutionWidth(), 539);
  EXPECT_EQ(engine::screen::ResolutionHeight(), 1169);
  EXPECT_TRUE(engine::screen::State().fullScreen);
  EXPECT_EQ(d.MainRes, glm::vec2(539, 1169));
  EXPECT_EQ(d.MinFPSS, 0.025f);
  EXPECT_EQ(d.MaxFPSS, 1.0f / 55.0f);
  EXPECT_TRUE(world.IsPersistent(d.GetObject()));
}

TEST_F(DynamicResolutionTest, SlowFramesStepDownTenTimesAndFastFramesClimbBackToExactlyOne) {
  DynamicResolution& d = Make();
  RunRecording(20.0, 0.03f);  // 33 fps: too slow
  const std::vector<Size> down = {{512, 1110}, {485, 1052}, {458, 993}, {431, 935}, {404, 876},
                                  {377, 818},  {350, 759},  {323, 701}, {296, 642}, {269, 584}};
  EXPECT_EQ(sizes, down);
  EXPECT_EQ(d.CurScale, 0.49999988f);  // just under MinScale: the descent stops
  // Only the 3D picture's target shrank: the interface's screen keeps its pixels.
  EXPECT_EQ(engine::screen::Width(), 540);
  EXPECT_EQ(engine::screen::Height(), 1170);

  sizes.clear();
  RunRecording(40.0, 1.0f / 60.0f);  // at the 60 fps cap: headroom
  ASSERT_EQ(sizes.size(), 10u);
  EXPECT_EQ(sizes.front(), (Size{296, 642}));
  EXPECT_EQ(sizes.back(), (Size{539, 1169}));
  EXPECT_EQ(d.CurScale, 1.0f);
}

TEST_F(DynamicResolutionTest, FramesBetweenTheThresholdsChangeNothing) {
  DynamicResolution& d = Make();
  RunRecording(0.9, 0.03f);  // two steps down (at 0.03 s and 0.54 s)
  ASSERT_EQ(sizes.size(), 2u);
  const float lowered = d.CurScale;
  // 1/55 s and 1/40 s themselves are not beyond the thresholds.
  for (float dt : {1.0f / 55.0f, 0.019f, 0.02f, 0.024f, 0.025f}) {
    SCOPED_TRACE(dt);
    sizes.clear();
    RunRecording(clock.RealTime() + 2.0, dt);
    EXPECT_TRUE(sizes.empty());
    EXPECT_EQ(d.CurScale, lowered);
  }
}

TEST_F(DynamicResolutionTest, SlowMotionStretchesTheEvaluationInterval) {
  DynamicResolution& d = Make();
  clock.SetTimeScale(0.1f);
  // 0.2 s real frames are 0.02 s of game time: between the thresholds.
  RunRecording(10.0, 0.2f);
  EXPECT_TRUE(sizes.empty());
  // 0.3 s real frames are 0.03 s of game time: too slow, one step per 0.5 s of game time.
  RunRecording(30.0, 0.3f);
  ASSERT_GE(sizes.size(), 3u);
  for (size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    EXPECT_GE(gap, 5.0 - 1e-6) << i;
    EXPECT_LE(gap, 5.0 + 0.3 + 1e-6) << i;  // up to one frame late
  }
  EXPECT_LT(d.CurScale, 1.0f);
}

TEST_F(DynamicResolutionTest, NothingIsEvaluatedBeforeTheDelay) {
  DynamicResolution& d = Make(2.0f);
  RunRecording(1.99, 0.03f);
  EXPECT_TRUE(sizes.empty());
  RunRecording(2.1, 0.03f);
  EXPECT_EQ(sizes, std::vector<Size>{(Size{512, 1110})});
  EXPECT_EQ(d.CurScale, 0.95f);
}

TEST_F(DynamicResolutionTest, WithNoDelayTheFirstFrameIsEvaluated) {
  Make();
  Frame(0.03f);
  EXPECT_EQ(engine::screen::ResolutionWidth(), 512);
  EXPECT_EQ(engine::screen::ResolutionHeight(), 1110);
}

TEST_F(DynamicResolutionTest, AHeldRenderScaleSwitchesTheAdaptationOff) {
  engine::screen::HoldRenderScale(0.75f);
  DynamicResolution& d = Make();
  RunRecording(5.0, 0.03f);  // slow enough to step down ten times
  EXPECT_EQ(d.CurScale, 1.0f);
  EXPECT_EQ(engine::screen::ResolutionWidth(), 405);
  EXPECT_EQ(engine::screen::ResolutionHeight(), 877);
  // The frame-rate settings still apply.
  EXPECT_EQ(engine::screen::TargetFrameRate(), 60);
}

}  // namespace
}  // namespace game
