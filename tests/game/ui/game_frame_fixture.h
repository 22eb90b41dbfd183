#pragma once
// A headless world that runs frames in the app's order (platform/app/frame_loop.h) without
// physics, animation or rendering: clocks, starts, fixed steps (FixedUpdate only), updates,
// routines, tweens and delayed calls, late updates, end of frame. Screen 540 x 1170.

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"

namespace game::testing {

class GameFrameFixture : public ::testing::Test {
 protected:
  GameFrameFixture() {
    static const bool registered = [] {
      RegisterUiTypes();
      RegisterServiceTypes();
      return true;
    }();
    (void)registered;
    engine::screen::Reset(540, 1170);
  }

  /// One frame; returns how many fixed steps it ran.
  int Frame(float realSeconds = 1.0f / 60.0f) {
    int steps = clock.BeginFrame(realSeconds);
    world.RunStarts();
    for (int i = 0; i < steps; ++i) {
      clock.BeginFixedStep();
      world.RunFixedUpdate();
      clock.EndFixedStep();
    }
    world.RunUpdate();
    routines.Resume(clock);
    tweens.Advance(clock);
    world.RunLateUpdate();
    world.EndOfFrame();
    return steps;
  }

  /// Runs frames of `realSeconds` until the real clock has reached `until` seconds.
  void RunUntilReal(double until, float realSeconds = 1.0f / 60.0f) {
    while (clock.RealTime() + realSeconds * 0.5 < until) Frame(realSeconds);
  }

  engine::World world;
  engine::Clock clock;
  engine::RoutineScheduler routines;
  engine::TweenService tweens;
};

}  // namespace game::testing
