// Routines: run at once up to the first wait, resume after Update, wait on the game or the real
// clock (also while the time scale changes), stop by handle, and stop with their object.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "tests/platform/time/time_fixture.h"
#include "tests/support/log_capture.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Journals one line per step, each followed by a wait, and the end line on the resume after the
// last wait. With 2 steps, r:0 comes at the start, r:1 in the first frame and r:end in the second.
// The name is taken by value so that it lives in the coroutine frame; a reference to a caller's
// temporary would dangle after the first wait.
Routine Count(std::string name, int steps) {
  for (int i = 0; i < steps; ++i) {
    TheJournal().Add(name + ":" + std::to_string(i));
    co_await NextFrame{};
  }
  TheJournal().Add(name + ":end");
}

// Counts before it waits, so the counter is already 1 when StartRoutine returns and then grows by
// one per frame.
Routine Forever(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

// Counts its own destruction: the coroutine frame, locals included, must be freed when a
// routine stops for any reason.
struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};
Routine Guarded(int* destroyed, int* counter) {
  // The loop below has no exit, so this local is destroyed only when the suspended coroutine frame
  // itself is destroyed.
  Guard guard{destroyed};
  for (;;) {
    ++*counter;
    // Shorter than a frame of 1/8 s, so at time scale 1 the wait is over by the next frame.
    co_await WaitSeconds{0.1f};
  }
}

class Routines : public TimeFixture {};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenResumeAfterUpdateEachFrame) {
  Probe& owner = Owner("o");
  TheJournal().Clear();
  RoutineHandle h = StartRoutine(owner, Count("r", 2));
  EXPECT_TRUE(h);
  EXPECT_EQ(TheJournal().Take(), (Lines{"r:0"}));
  Frame();
  // A frame of 0.125 s holds six fixed steps of 0.02 s. The comparison is exact, so the resumed
  // line must fall between Update and LateUpdate.
  EXPECT_EQ(TheJournal().Take(),
            (Lines{"o:Start", "o:FixedUpdate", "o:FixedUpdate", "o:FixedUpdate", "o:FixedUpdate",
                   "o:FixedUpdate", "o:FixedUpdate", "o:Update", "r:1", "o:LateUpdate"}));
  EXPECT_TRUE(routines.IsRunning(h));
  Frame();
  Lines second = TheJournal().Take();
  EXPECT_NE(std::find(second.begin(), second.end(), "r:end"), second.end());
  EXPECT_FALSE(routines.IsRunning(h));
  EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(Routines, ARoutineStartedDuringUpdateFirstResumesInTheNextFrame) {
  Probe& owner = Owner("o");
  owner.onUpdate = [](Probe& self) {
    StartRoutine(self, Count("late", 1));
    // Cleared so that one routine is started in all, not one per Update.
    self.onUpdate = nullptr;
  };
  Frame();
  Lines first = TheJournal().Take();
  EXPECT_EQ(std::count(first.begin(), first.end(), "late:0"), 1);
  // Routines resume after Update in this same frame, so the new one must be left out of that pass.
  EXPECT_EQ(std::count(first.begin(), first.end(), "late:end"), 0);
  Frame();
  Lines second = TheJournal().Take();
  EXPECT_EQ(std::count(second.begin(), second.end(), "late:end"), 1);
}

// A wait on one clock while the time scale changes after some frames.
struct WaitCase {
  const char* name;
  bool real;
  float seconds;
  float scale, laterScale;
  // Frames run at `scale` before `laterScale` takes over; 0 means `laterScale` holds from the
  // first frame.
  int switchAfterFrames;
  int64_t expectedFrame;  // frames of 1/8 s
};

// The case is passed by value, so the coroutine frame keeps its own copy across the wait.
Routine WaitOnce(WaitCase c, int64_t* resumedAt) {
  if (c.real)
    co_await WaitRealSeconds{c.seconds};
  else
    co_await WaitSeconds{c.seconds};
  *resumedAt = Running().Get<Clock>().FrameCount();
}

// The expected frames follow from how much each frame adds to the clock waited on. Slowed half
// way: 4 frames at scale 1 give 0.5 s, then each frame adds 0.125 * 0.25 = 0.03125 s, so the other
// 0.5 s takes 16 more. The real waits of 1 s take 8 frames at any scale.
TEST_F(Routines, WaitsCountTheirOwnClockWhileTheTimeScaleChanges) {
  const WaitCase cases[] = {
      {"game, scale 1", false, 1.0f, 1.0f, 1.0f, 0, 8},
      {"game, slow motion", false, 1.0f, 0.5f, 0.5f, 0, 16},
      {"game, slowed half way", false, 1.0f, 1.0f, 0.25f, 4, 4 + 16},
      {"game, frozen then running", false, 1.0f, 0.0f, 1.0f, 8, 16},
      {"real, slow motion", true, 1.0f, 0.25f, 0.25f, 0, 8},
      {"real, frozen game", true, 1.0f, 0.0f, 0.0f, 0, 8},
      {"real, sped up half way", true, 1.0f, 1.0f, 4.0f, 4, 8},
  };
  for (const WaitCase& c : cases) {
    Probe& owner = Owner(c.name);
    // The frame counter runs on from case to case, so results are measured from here.
    int64_t start = clock.FrameCount();
    clock.SetTimeScale(c.scale);
    int64_t resumedAt = -1;
    StartRoutine(owner, WaitOnce(c, &resumedAt));
    // The limit turns a wait that never ends into a failed comparison with resumedAt at -1, not an
    // endless loop.
    for (int i = 0; i < 100 && resumedAt < 0; ++i) {
      // Set before the frame runs, so frame i already advances at the new scale.
      if (i == c.switchAfterFrames) clock.SetTimeScale(c.laterScale);
      Frame();
    }
    EXPECT_EQ(resumedAt - start, c.expectedFrame) << c.name;
    world.Destroy(&owner.GetObject());
  }
}

TEST_F(Routines, StopByHandleEndsOnlyThatRoutine) {
  Probe& owner = Owner();
  int a = 0, b = 0;
  RoutineHandle ha = StartRoutine(owner, Forever(&a));
  RoutineHandle hb = StartRoutine(owner, Forever(&b));
  Frames(3);
  StopRoutine(ha);
  EXPECT_FALSE(routines.IsRunning(ha));
  EXPECT_TRUE(routines.IsRunning(hb));
  Frames(3);
  // One count at the start and one for each of the three frames before the stop. The other routine
  // also gets the next three, which makes 7.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
  StopRoutine(RoutineHandle{});  // a null handle stops nothing
  Frame();
  EXPECT_EQ(b, 8);
}

TEST_F(Routines, StopWithTheirObjectButNotWithADisabledComponent) {
  struct Case {
    const char* name;
    std::function<void(Probe&, World&)> act;
    bool keepsRunning;
  };
  const Case cases[] = {
      {"component disabled", [](Probe& p, World&) { p.SetEnabled(false); }, true},
      {"object deactivated", [](Probe& p, World&) { p.GetObject().SetActive(false); }, false},
      {"object deactivated and back",
       [](Probe& p, World&) {
         // Going inactive ends the routine for good; becoming active again in the same call does
         // not bring it back.
         p.GetObject().SetActive(false);
         p.GetObject().SetActive(true);
       },
       false},
      {"parent deactivated",
       [](Probe& p, World&) { p.GetTransform().Parent()->GetObject().SetActive(false); }, false},
      {"component destroyed", [](Probe& p, World& w) { w.Destroy(&p); }, false},
      {"object destroyed", [](Probe& p, World& w) { w.Destroy(&p.GetObject()); }, false},
  };
  for (const Case& c : cases) {
    Object& parent = world.CreateObject("Parent");
    // The owner sits under a parent so that one case can deactivate it from above.
    Probe& owner = *AddProbe(world.CreateObject(c.name, &parent.GetTransform()), c.name);
    int destroyed = 0, counter = 0;
    StartRoutine(owner, Guarded(&destroyed, &counter));
    Frames(2);
    int before = counter;
    c.act(owner, world);
    Frames(4);
    if (c.keepsRunning) {
      EXPECT_GT(counter, before) << c.name;
      EXPECT_EQ(destroyed, 0) << c.name;
    } else {
      EXPECT_EQ(counter, before) << c.name;
      EXPECT_EQ(destroyed, 1) << c.name << ": the coroutine frame is freed";
    }
    world.Destroy(&parent);
    Frame();
    // By now the routine that outlived its disabled component has ended too. For the other cases
    // the count staying at 1 shows that the frame was not destroyed twice.
    EXPECT_EQ(destroyed, 1) << c.name;
  }
  EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(Routines, AnInactiveOwnerRunsNothingAndAnEndedRoutineIsNotRunning) {
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  Object& sleeper = world.CreateObject("Sleeper");
  Probe& owner = *AddProbe(sleeper, "s");
  sleeper.SetActive(false);
  // Drops the lines from setting up the probe, so an empty journal below means the routine did not
  // even run to its first wait.
  TheJournal().Clear();
  RoutineHandle none = StartRoutine(owner, Count("never", 1));
  EXPECT_FALSE(none);
  EXPECT_TRUE(TheJournal().Take().empty());

  sleeper.SetActive(true);
  // With no steps the body finishes inside StartRoutine. The handle is still non-null, unlike the
  // refused start above, so a caller must ask IsRunning to learn whether anything is left to wait
  // for.
  RoutineHandle done = StartRoutine(owner, Count("instant", 0));
  EXPECT_TRUE(done);
  EXPECT_FALSE(routines.IsRunning(done));
  EXPECT_EQ(TheJournal().Take(), (Lines{"s:OnEnable", "instant:end"}));
}

// The inner routine runs up to its own first wait inside the StartRoutine call, so its first line
// lands between the outer's before and after. Both then wait for the same next frame.
Routine Nested(Probe* owner) {
  TheJournal().Add("outer:before");
  StartRoutine(*owner, Count("inner", 1));
  TheJournal().Add("outer:after");
  co_await NextFrame{};
  TheJournal().Add("outer:end");
}

TEST_F(Routines, ARoutineMayStartAnotherThatRunsAtOnceToo) {
  Probe& owner = Owner("o");
  TheJournal().Clear();
  StartRoutine(owner, Nested(&owner));
  EXPECT_EQ(TheJournal().Take(), (Lines{"outer:before", "inner:0", "outer:after"}));
  Frame();
  Lines lines = TheJournal().Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "outer:end"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "inner:end"), 1);
}

Routine Throws() {
  // The wait comes first so that the exception is thrown while the frame loop resumes the routine,
  // not inside StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(Routines, AThrowingRoutineEndsWithOneErrorLine) {
  const kestrune::testing::LogCapture errors(LogLevel::Error);
  Probe& owner = Owner();
  RoutineHandle h = StartRoutine(owner, Throws());
  // The first frame triggers the throw and must itself survive it; the second shows that the dead
  // routine is not resumed and logs nothing more.
  Frames(2);
  EXPECT_FALSE(routines.IsRunning(h));
  EXPECT_EQ(errors.lines, (std::vector<std::string>{"routine threw: boom"}));
}

}  // namespace
}  // namespace engine::testing
