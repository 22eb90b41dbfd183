// The frame's order of Update, routines and tweens is a contract game code leans on (a routine
// that starts a tween sees it advance in the same frame; a tween's value is final before
// LateUpdate). This test notices when the loop swaps them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/time/time_fixture.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

Routine EveryFrame() {
  for (;;) {
    co_await NextFrame{};
    TheJournal().Add("routine");
  }
}

class FrameOrder : public TimeFixture {};

TEST_F(FrameOrder, UpdateThenRoutinesThenTweensThenLateUpdate) {
  Probe& owner = Owner("o");
  Frame();  // Start and the first fixed steps out of the way
  StartRoutine(owner, EveryFrame());
  float value = 0.0f;
  tweens.Value([&] { return value; },
               [&](float v) {
                 value = v;
                 TheJournal().Add("tween");
               },
               1.0f, 10.0f, TimeKind::Game);
  TheJournal().Clear();
  Frame();
  Lines lines = TheJournal().Take();
  Lines order;
  for (const std::string& l : lines)
    if (l == "o:Update" || l == "routine" || l == "tween" || l == "o:LateUpdate")
      order.push_back(l);
  EXPECT_EQ(order, (Lines{"o:Update", "routine", "tween", "o:LateUpdate"}));
}

}  // namespace
}  // namespace engine::testing
