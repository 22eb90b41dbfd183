#pragma once
// One frame, in this order (tests rely on it):
//   1. Input: events fed to the pointer state, which is latched for the frame; then the
//      interface event system dispatches pointer events (so the stick is current when game
//      code reads it). App pause/resume and quit are dispatched here too.
//   2. Clocks: real frame time (clamped to 1/3 s), game frame time = real x time scale.
//   3. Start of components that have not started.
//   4. Fixed steps of 0.02 s of game time (at most 8): FixedUpdate, one physics step, then
//      contact-begin and trigger-enter hooks; then interpolating bodies are blended.
//   5. Update; then routines; then tweens and delayed calls; then navigation agents.
//   6. Animators advance; animation events fire.
//   7. LateUpdate.
//   8. Sound: the slow-motion state is handed to the mixer, and a stepped output (a WAV file,
//      a test) mixes the frame's share of the real clock. Then render (skipped headless).
//   9. End of frame: pending destructions, then a requested scene load.

#include <functional>

namespace engine {

class World;
class Clock;
class RoutineScheduler;
class TweenService;
class Input;
class SceneManager;

/// What the engine modules plug into the frame; each may be empty.
struct FrameSystems {
  std::function<void()> pointerEvents;      // step 1, after the pointer state is latched
  std::function<void(float)> physicsStep;   // step 4, per fixed step, with the step length
  std::function<void(float)> physicsBlend;  // step 4, after the steps, with the step fraction
  std::function<void(float)> navigation;    // step 5, with the game frame time
  std::function<void(float)> animators;     // step 6, with the game frame time
  std::function<void()> audio;              // step 8, before render
  std::function<void(bool)> pause;          // the app went to the background (true) or back
  std::function<void()> render;             // step 8
  std::function<void()> sceneLoaded;        // after a scene is created, before its first frame
};

class FrameLoop {
 public:
  FrameLoop(World& world, Clock& clock, RoutineScheduler& routines, TweenService& tweens,
            Input& input, SceneManager& scenes, FrameSystems systems);

  /// Runs steps 2 to 9 for a frame that took `realSeconds` (step 1 feeding is the caller's:
  /// it feeds the Input, then calls this, which latches it).
  /// Returns the number of fixed steps the frame ran.
  int RunFrame(float realSeconds);
  /// Pause or resume dispatch (OnApplicationPause) and quit (OnApplicationQuit).
  void DispatchPause(bool paused);
  void DispatchQuit();

  FrameSystems& Systems() { return systems_; }

 private:
  World& world_;
  Clock& clock_;
  RoutineScheduler& routines_;
  TweenService& tweens_;
  Input& input_;
  SceneManager& scenes_;
  FrameSystems systems_;
};

}  // namespace engine
