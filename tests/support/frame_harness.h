#pragma once
// The app's services and its real frame loop, headless: what a test needs to run frames in the
// order platform/app/frame_loop.h writes down. Pass FrameSystems to add physics, animators or
// navigation; without them those steps do nothing.

#include "platform/app/frame_loop.h"
#include "platform/content/scene_manager.h"
#include "platform/core/running_context.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/routine_scheduler.h"
#include "platform/time/tween.h"

namespace kestrune::testing {

struct FrameHarness {
  static constexpr float kPointerFrame = 1.0f / 60.0f;

  explicit FrameHarness(engine::FrameSystems systems = {})
      : loop(world, clock, routines, tweens, input, scenes, std::move(systems)) {
    context.Provide(clock);
    context.Provide(routines);
    context.Provide(tweens);
    context.Provide(input);
  }
  ~FrameHarness() { world.Clear(); }  // while the clocks and services still live
  FrameHarness(const FrameHarness&) = delete;
  FrameHarness& operator=(const FrameHarness&) = delete;

  /// One frame that took `realSeconds` of the real clock; returns its fixed steps.
  int RunFrame(float realSeconds) { return loop.RunFrame(realSeconds); }

  /// Feeds a press, a move or a release in screen pixels, then runs one frame of 1/60 s.
  void Down(glm::vec2 p) {
    input.PointerDown(p);
    RunFrame(kPointerFrame);
  }
  void Move(glm::vec2 p) {
    input.PointerMove(p);
    RunFrame(kPointerFrame);
  }
  void Up(glm::vec2 p) {
    input.PointerUp(p);
    RunFrame(kPointerFrame);
  }

  engine::EngineContext context;
  engine::RunningContext running{context};
  engine::World world{context};
  engine::Clock clock;
  engine::RoutineScheduler routines;
  engine::TweenService tweens;
  engine::Input input;
  engine::SceneManager scenes{world};
  engine::FrameLoop loop;
};

}  // namespace kestrune::testing
