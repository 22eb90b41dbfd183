/*
 * Runs a frame by calling the world, clock, routines, tweens and input in a fixed order, with the
 * plugged-in systems between them. Empty systems are skipped, so the loop also works without
 * physics, sound or a renderer. The services are held by reference and must outlive the loop.
 */
#include "platform/app/frame_loop.h"

#include "platform/content/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/routine_scheduler.h"
#include "platform/time/tween.h"

namespace engine {

FrameLoop::FrameLoop(World& world, Clock& clock, RoutineScheduler& routines, TweenService& tweens,
                     Input& input, SceneManager& scenes, FrameSystems systems)
    : world_(world),
      clock_(clock),
      routines_(routines),
      tweens_(tweens),
      input_(input),
      scenes_(scenes),
      systems_(std::move(systems)) {}

int FrameLoop::RunFrame(float realSeconds) {
  // 1. Input.
  input_.BeginFrame();
  if (systems_.pointerEvents) systems_.pointerEvents();
  // 2. Clocks.
  int steps = clock_.BeginFrame(realSeconds);
  // 3. Start.
  world_.RunStarts();
  // 4. Fixed steps.
  for (int i = 0; i < steps; ++i) {
    // FixedUpdate and physics alternate within a step, so a physics step sees what the FixedUpdate
    // just before it changed.
    clock_.BeginFixedStep();
    world_.RunFixedUpdate();
    if (systems_.physicsStep) systems_.physicsStep(Clock::kFixedStep);
    clock_.EndFixedStep();
  }
  // Also runs when `steps` is 0, so blending follows the clock between fixed steps.
  if (systems_.physicsBlend) systems_.physicsBlend(clock_.FixedStepFraction());
  // 5. Update, routines, tweens and delayed calls, navigation.
  world_.RunUpdate();
  routines_.Resume(clock_);
  tweens_.Advance(clock_);
  if (systems_.navigation) systems_.navigation(clock_.DeltaTime());
  // 6. Animators.
  if (systems_.animators) systems_.animators(clock_.DeltaTime());
  // 7. LateUpdate.
  world_.RunLateUpdate();
  // 8. Sound, then render.
  if (systems_.audio) systems_.audio();
  if (systems_.render) systems_.render();
  // 9. End of frame.
  world_.EndOfFrame();
  // Comes last, so the frame has been updated and drawn with the old scene before a new one
  // replaces it.
  scenes_.ApplyPendingLoad();
  return steps;
}

void FrameLoop::DispatchPause(bool paused) {
  world_.DispatchApplicationPause(paused);
  if (systems_.pause) systems_.pause(paused);
}
void FrameLoop::DispatchQuit() { world_.DispatchApplicationQuit(); }

}  // namespace engine
