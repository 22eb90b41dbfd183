// Tweens and delayed calls: timing on either clock, eases, completion callbacks, targets that
// die first, tweens made inside callbacks, and delayed calls by method name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "tests/platform/time/time_fixture.h"
#include "tests/support/log_capture.h"

namespace engine::testing {
namespace {

constexpr float kEps = 1e-4f;

// Compares by distance, so kEps bounds the error of the whole vector and not of each component.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), kEps)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST(Ease, DefaultIsOutQuadAndEveryEaseRunsFromZeroToOne) {
  EXPECT_EQ(TweenOptions{}.ease, Ease::OutQuad);
  struct Case {
    Ease ease;
    float half;
  };
  // The values at one half follow from the curves: OutQuad is 1 - 0.5^2 = 0.75 and OutCubic 1 -
  // 0.5^3 = 0.875. OutBack is already above 1 here, because it overshoots its end and comes back.
  const Case cases[] = {{Ease::Linear, 0.5f},     {Ease::OutQuad, 0.75f},
                        {Ease::InQuad, 0.25f},    {Ease::InOutQuad, 0.5f},
                        {Ease::OutCubic, 0.875f}, {Ease::OutBack, 1.0876975f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ApplyEase(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ApplyEase(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);
    // It is the input that is clamped; the output may leave 0..1, as OutBack shows.
    EXPECT_NEAR(ApplyEase(c.ease, -3.0f), 0.0f, 1e-6f);  // clamped outside 0..1
    EXPECT_NEAR(ApplyEase(c.ease, 7.0f), 1.0f, 1e-6f);
  }
}

class Tweens : public TimeFixture {};

// One second is 8 frames, so frame k shows the eased fraction k/8: at k = 4 that is 0.75 and x is
// 6. No ease is passed, so the default curve is the one under test.
TEST_F(Tweens, AMoveFollowsOutQuadAndCompletesOnceOnItsLastFrame) {
  Transform& t = world.CreateObject("Mover").GetTransform();
  Frames(3);  // made between frames, after some have run
  int64_t completedAt = -1;
  int calls = 0;
  TweenHandle h = tweens.Move(t, {8, 0, 0}, 1.0f, TimeKind::Game, {.onComplete = [&] {
                                ++calls;
                                completedAt = clock.FrameCount();
                              }});
  EXPECT_TRUE(tweens.IsActive(h));
  for (int k = 1; k <= 7; ++k) {
    Frame();
    EXPECT_NEAR(t.Position().x, 8.0f * ApplyEase(Ease::OutQuad, k / 8.0f), kEps) << "frame " << k;
  }
  EXPECT_EQ(calls, 0);
  Frame();
  // Compared exactly: the last frame has to land on the end value itself, with no rounding left
  // from the curve.
  EXPECT_EQ(t.Position(), glm::vec3(8, 0, 0));
  EXPECT_EQ(completedAt, 3 + 8);
  // Further frames would expose a second callback or a finished tween that is still held.
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tweens.IsActive(h));
  EXPECT_EQ(tweens.Count(), 0u);
}

// Every transform tween, started the same way and checked half way and at the end.
struct TransformCase {
  const char* name;
  // Takes the options from the loop, so that all cases share one ease and one way of noticing
  // completion.
  std::function<TweenHandle(TweenService&, Transform&, TweenOptions)> start;
  std::function<void(Transform&, const std::string&)> expectEnd;
};

TEST_F(Tweens, EveryTransformTweenReachesItsEndAndCallsBackOnTheLastFrame) {
  const glm::vec3 ahead(0, 4, 4);
  const TransformCase cases[] = {
      {"move",
       [](TweenService& s, Transform& t, TweenOptions o) {
         return s.Move(t, {1, 2, 3}, 1, TimeKind::Game, o);
       },
       [](Transform& t, const std::string& w) {
         ExpectNear(t.Position(), {1, 2, 3}, w);
       }},
      {"local move",
       [](TweenService& s, Transform& t, TweenOptions o) {
         return s.LocalMove(t, {1, 2, 3}, 1, TimeKind::Game, o);
       },
       [](Transform& t, const std::string& w) {
         ExpectNear(t.LocalPosition(), {1, 2, 3}, w);
         // The parent stands at x = 10, so local x = 1 is world x = 11. This tells a local move
         // from a world one.
         ExpectNear(t.Position(), {11, 2, 3}, w + " (world, under the parent)");
       }},
      {"rotate",
       [](TweenService& s, Transform& t, TweenOptions o) {
         return s.Rotate(t, {0, 90, 0}, 1, TimeKind::Game, o);
       },
       [](Transform& t, const std::string& w) {
         // The angles are in degrees: an unrotated transform looks along +Z, and 90 about Y turns
         // that to +X.
         ExpectNear(t.Forward(), {1, 0, 0}, w);
       }},
      {"scale",
       [](TweenService& s, Transform& t, TweenOptions o) {
         return s.Scale(t, {2, 3, 4}, 1, TimeKind::Game, o);
       },
       [](Transform& t, const std::string& w) {
         ExpectNear(t.LocalScale(), {2, 3, 4}, w);
       }},
      {"look at",
       [ahead](TweenService& s, Transform& t, TweenOptions o) {
         return s.LookAt(t, ahead, 1, false, TimeKind::Game, o);
       },
       [ahead](Transform& t, const std::string& w) {
         ExpectNear(t.Forward(), glm::normalize(ahead - t.Position()), w);
       }},
      {"look at, yaw only",
       [ahead](TweenService& s, Transform& t, TweenOptions o) {
         return s.LookAt(t, ahead, 1, true, TimeKind::Game, o);
       },
       [](Transform& t, const std::string& w) {
         // From (-3, 0, 0) the target is (3, 4, 4) away. Without the height that leaves (3, 0, 4),
         // of length 5, hence (0.6, 0, 0.8).
         ExpectNear(t.Forward(), {0.6f, 0, 0.8f}, w);  // the target's height is ignored
         ExpectNear(t.Up(), {0, 1, 0}, w + " (no pitch)");
       }},
  };
  for (const TransformCase& c : cases) {
    Object& parent = world.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    Transform& t = world.CreateObject(c.name, &parent.GetTransform()).GetTransform();
    t.SetPosition({-3, 0, 0});  // so that the yaw-only view is (3, 0, 4) away
    // True for names that do not begin with "look". Those cases start at the parent's origin,
    // while the look-at cases keep the offset that their expected directions are computed from.
    if (std::string(c.name).rfind("look", 0) != 0) t.SetLocalPosition({0, 0, 0});
    bool done = false;
    TweenHandle h = c.start(tweens, t, {.ease = Ease::Linear, .onComplete = [&] { done = true; }});
    // Seven of the eight frames: the tween must still be active and silent one frame before its
    // end.
    Frames(7);
    EXPECT_FALSE(done) << c.name;
    EXPECT_TRUE(tweens.IsActive(h)) << c.name;
    Frame();
    EXPECT_TRUE(done) << c.name;
    c.expectEnd(t, c.name);
    world.Destroy(&parent);
    Frame();
  }
}

// The getter is read when the tween first advances, not when it is made. Starting from 12, half of
// the way to 20 is 16; a start value kept from creation would give 15. The setter runs once per
// frame, the last one included, so 8 times.
TEST_F(Tweens, AValueTweenReadsItsStartWhenItBeginsAndSetsEveryFrame) {
  float value = 10.0f;
  int sets = 0;
  TweenOptions linear;
  linear.ease = Ease::Linear;
  tweens.Value([&] { return value; },
               [&](float v) {
                 value = v;
                 ++sets;
               },
               20.0f, 1.0f, TimeKind::Real, linear);
  value = 12.0f;  // changed before the first frame: the tween starts from here
  Frames(4);
  EXPECT_FLOAT_EQ(value, 16.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_EQ(sets, 8);
}

// A delayed call on either clock while the time scale changes after some frames.
TEST_F(Tweens, DelayedCallsCountTheirOwnClockWhileTheTimeScaleChanges) {
  struct Case {
    const char* name;
    TimeKind kind;
    float delay;
    float scale, laterScale;
    int switchAfterFrames;
    int64_t expectedFrames;
  };
  // Slowed half way: 4 frames at scale 1 cover 0.5 s, and at 0.5 each frame adds 0.0625 s, so 8
  // more are needed. Zero and negative delays still take one frame, because the call is not made
  // inside DelayedCall.
  const Case cases[] = {
      {"game", TimeKind::Game, 1.0f, 1.0f, 1.0f, 0, 8},
      {"game, slow motion", TimeKind::Game, 1.0f, 0.25f, 0.25f, 0, 32},
      {"game, slowed half way", TimeKind::Game, 1.0f, 1.0f, 0.5f, 4, 4 + 8},
      {"game, frozen then running", TimeKind::Game, 0.5f, 0.0f, 1.0f, 10, 14},
      {"real, slow motion", TimeKind::Real, 1.0f, 0.25f, 0.25f, 0, 8},
      {"real, frozen game", TimeKind::Real, 0.5f, 0.0f, 0.0f, 0, 4},
      {"game, zero delay", TimeKind::Game, 0.0f, 1.0f, 1.0f, 0, 1},
      {"real, negative delay", TimeKind::Real, -1.0f, 1.0f, 1.0f, 0, 1},
  };
  for (const Case& c : cases) {
    clock.SetTimeScale(c.scale);
    // The time scale and the frame counter carry over between cases, so each case sets the first
    // and measures from the second.
    int64_t start = clock.FrameCount(), firedAt = -1;
    tweens.DelayedCall(
        c.delay, [&] { firedAt = clock.FrameCount(); }, c.kind);
    for (int i = 0; i < 100 && firedAt < 0; ++i) {
      if (i == c.switchAfterFrames) clock.SetTimeScale(c.laterScale);
      Frame();
    }
    EXPECT_EQ(firedAt - start, c.expectedFrames) << c.name;
  }
}

TEST_F(Tweens, TimeCountsFromTheMomentOfCreationEvenInsideAFrame) {
  // Made in Update: the part of the frame that already ran is not counted, so a delayed call
  // and a routine wait of the same length come due in the same frame.
  Probe& owner = Owner();
  int64_t called = -1, resumed = -1;
  owner.onUpdate = [&](Probe& self) {
    // The hook runs in each Update, and this lets it act in one frame only. Half a second is 4
    // frames, so both come due in frame 6; counting frame 2's own time as well would bring the
    // call forward to frame 5.
    if (clock.FrameCount() != 2) return;
    tweens.DelayedCall(
        0.5f, [&] { called = clock.FrameCount(); }, TimeKind::Game);
    // The pointer is a parameter and not a capture. Captures live in the lambda object, a
    // temporary that is gone after this statement, while parameters are copied into the coroutine
    // frame and last until the routine ends.
    StartRoutine(self, [](int64_t* out) -> Routine {
      co_await WaitSeconds{0.5f};
      *out = Running().Get<Clock>().FrameCount();
    }(&resumed));
  };
  Frames(10);
  EXPECT_EQ(resumed, 2 + 4);
  EXPECT_EQ(called, resumed);
}

// A transform tween is tied to the transform it moves. Value tweens and delayed calls only hold
// functions, so they need the owner passed as the last argument to learn that it has died.
TEST_F(Tweens, ATweenWhoseTargetDiesEndsQuietly) {
  struct Case {
    const char* name;
    std::function<TweenHandle(TweenService&, Object&, bool&)> start;
  };
  const Case cases[] = {
      {"move",
       [](TweenService& s, Object& o, bool& called) {
         return s.Move(o.GetTransform(), {5, 5, 5}, 1, TimeKind::Game,
                       {.onComplete = [&called] { called = true; }});
       }},
      {"value with an owner",
       [](TweenService& s, Object& o, bool& called) {
         Transform* t = &o.GetTransform();  // freed with its object: the tween must not touch it
         return s.Value([t] { return t->LocalPosition().x; },
                        [t](float v) {
                          t->SetLocalPosition({v, 0, 0});
                        },
                        5, 1, TimeKind::Real, {.onComplete = [&called] { called = true; }}, &o);
       }},
      {"delayed call with an owner",
       [](TweenService& s, Object& o, bool& called) {
         return s.DelayedCall(
             0.5f, [&called] { called = true; }, TimeKind::Real, &o);
       }},
  };
  for (const Case& c : cases) {
    Object& target = world.CreateObject(c.name);
    bool called = false;
    TweenHandle h = c.start(tweens, target, called);
    // A quarter of a second, short of the shortest case's 0.5 s, so each tween is still pending
    // when its target is destroyed.
    Frames(2);
    world.Destroy(&target);
    // Runs past the time at which each case would have completed, so a callback that was merely
    // late would show.
    Frames(10);
    EXPECT_FALSE(called) << c.name;
    EXPECT_FALSE(tweens.IsActive(h)) << c.name;
  }
  EXPECT_EQ(tweens.Count(), 0u);
}

// The second tween is made while tweens are being advanced in frame 2 and must not move in that
// frame. It then takes 4 frames: x is 1 after frame 3, and the end comes in frame 6.
TEST_F(Tweens, ATweenMadeInACallbackBeginsOnTheNextFrame) {
  Transform& t = world.CreateObject("Chain").GetTransform();
  int64_t secondEnded = -1;
  tweens.DelayedCall(
      0.25f,
      [&] {
        tweens.Move(t, {4, 0, 0}, 0.5f, TimeKind::Game, {.ease = Ease::Linear, .onComplete = [&] {
                                                           secondEnded = clock.FrameCount();
                                                         }});
      },
      TimeKind::Real);
  Frames(2);  // the delayed call fires in frame 2
  EXPECT_EQ(t.Position().x, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(t.Position().x, 1.0f);
  Frames(5);
  EXPECT_EQ(secondEnded, 6);
}

// After 2 of 8 frames both objects are at x = 2. A plain Kill leaves the first there without a
// callback. Kill with true sets the second to its end value and calls onComplete before it
// returns, so the count is 1 before another frame runs.
TEST_F(Tweens, KillStopsWhereItIsOrJumpsToTheEnd) {
  Transform& a = world.CreateObject("A").GetTransform();
  Transform& b = world.CreateObject("B").GetTransform();
  int calls = 0;
  TweenOptions o{.ease = Ease::Linear, .onComplete = [&] { ++calls; }};
  TweenHandle ha = tweens.Move(a, {8, 0, 0}, 1, TimeKind::Game, o);
  TweenHandle hb = tweens.Move(b, {8, 0, 0}, 1, TimeKind::Game, o);
  Frames(2);
  tweens.Kill(ha);
  tweens.Kill(hb, true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b.Position().x, 8.0f);
  Frames(10);
  EXPECT_EQ(a.Position().x, 2.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tweens.IsActive(ha) || tweens.IsActive(hb));
}

// Removes its object after `timer` seconds of game time, through a delayed call by name.
class TimedRemoval : public Component {
 public:
  float timer = 2.0f;
  // The name is looked up among the methods registered for the component's type, so it must match
  // the one given to TypeBuilder below.
  void Start() override { Running().Get<TweenService>().Invoke(*this, "Destroyer", timer); }
  void Destroyer() { GetWorld().Destroy(&GetObject()); }
};

class Invokes : public TimeFixture {
 protected:
  // A fixture is built anew for each test, so the type is registered before a test body adds the
  // component or invokes by name.
  Invokes() {
    TypeBuilder<TimedRemoval>("TimedRemoval")
        .Field("timer", &TimedRemoval::timer)
        .Method("Destroyer", &TimedRemoval::Destroyer)
        .Register();
  }
};

TEST_F(Invokes, AMethodCalledByNameCountsGameTimeSoSlowMotionStretchesIt) {
  struct Case {
    float scale, timer, realLife;
  };
  // The real lifetime is timer / scale: 2 s at 0.1 is 20 s, or 160 frames, well inside FrameWhen's
  // limit of 1000.
  for (Case c : {Case{1.0f, 2.0f, 2.0f}, Case{0.1f, 2.0f, 20.0f}, Case{0.5f, 0.25f, 0.5f}}) {
    clock.SetTimeScale(c.scale);
    Object& o = world.CreateObject("Timed");
    // Inactive until the timer is set, so that Start schedules the call with the case's delay and
    // not the default of 2 s.
    o.SetActive(false);
    o.AddComponent<TimedRemoval>()->timer = c.timer;
    o.SetActive(true);
    // Turns null once the object is destroyed, which is how the loop below notices the removal.
    Ref<Object> ref = &o;
    Frame();  // its first frame: Start schedules the call
    double born = clock.RealTime();
    ASSERT_GT(FrameWhen([&] { return !ref; }), 0) << "scale " << c.scale;
    // The tolerance is far below one frame of 0.125 s, so being a single frame early or late
    // fails.
    EXPECT_NEAR(clock.RealTime() - born, c.realLife, 0.01) << "scale " << c.scale;
  }
}

TEST_F(Invokes, ZeroAndNegativeDelaysRunOnTheNextFrameAndCancelStopsThem) {
  Object& o = world.CreateObject("P");
  Probe* p = AddProbe(o, "p");
  TheJournal().Clear();
  tweens.Invoke(*p, "Ping", 0.0f);
  tweens.Invoke(*p, "Ping", -5.0f);
  EXPECT_TRUE(TheJournal().Take().empty());
  Frame();
  std::vector<std::string> lines = TheJournal().Take();
  // Two pending calls of the same method stay separate; the second neither replaces the first nor
  // merges with it.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "p:Ping"), 2);

  tweens.Invoke(*p, "Ping", 0.5f);
  tweens.CancelInvokes(*p);
  // One second, twice the delay, so a call that was not cancelled would have run.
  Frames(8);
  lines = TheJournal().Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "p:Ping"), 0);
}

TEST_F(Invokes, AnUnknownMethodIsRefusedWithAWarningAndADeadTargetIsSkipped) {
  Object& o = world.CreateObject("P");
  Probe* p = AddProbe(o, "p");
  {
    const kestrune::testing::LogCapture warnings(LogLevel::Warn);
    // The fixture registers Destroyer for TimedRemoval, not for Probe, so this also shows that the
    // lookup goes by the component's own type. A refused call gives a null handle.
    EXPECT_FALSE(tweens.Invoke(*p, "Destroyer", 1.0f));
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "Invoke: P (Probe) has no method 'Destroyer'");
  }

  TheJournal().Clear();
  TweenHandle h = tweens.Invoke(*p, "Ping", 0.5f);
  // Only the component is destroyed and its object lives on, so a pending call depends on the
  // component it was made for.
  world.Destroy(p);
  Frames(8);
  EXPECT_FALSE(tweens.IsActive(h));
  std::vector<std::string> lines = TheJournal().Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "p:Ping"), 0);
}

}  // namespace
}  // namespace engine::testing
