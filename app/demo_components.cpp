/*
 * Moves an object out and back by pairing each tween with a routine wait of the same length, then
 * asks for the next scene. Start sets the routine going and schedules Announce by name, the name
 * RegisterDemoTypes gives that method.
 */
#include "app/demo_components.h"

#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/time/tween.h"

namespace demo {

using namespace engine;

void DemoShuttle::Start() {
  StartRoutine(*this, Shuttle());
  TweenService::Current().Invoke(*this, "Announce", 0.25f);
}

void DemoShuttle::Announce() { LogInfo("demo: " + GetObject().name + " is shuttling"); }

Routine DemoShuttle::Shuttle() {
  // Read once, before the first tween, so each lap ends at the same point and no drift builds up.
  glm::vec3 home = GetTransform().Position();
  for (int lap = 1; lap <= laps; ++lap) {
    TweenService::Current().Move(GetTransform(), home + glm::vec3(0, 0, distance), lapSeconds, TimeKind::Game);
    co_await WaitSeconds{lapSeconds};
    TweenService::Current().Move(GetTransform(), home, lapSeconds, TimeKind::Game);
    co_await WaitSeconds{lapSeconds};
    LogInfo("demo: lap " + std::to_string(lap));
  }
  // With the defaults this is reached after 3 laps of two 0.5 s legs, about 3 game seconds. An
  // index past the last scene just ends the routine.
  if (nextScene < SceneManager::Current().SceneCount()) SceneManager::Current().LoadScene(nextScene);
}

void RegisterDemoTypes() {
  TypeBuilder<DemoShuttle>("DemoShuttle", "Demo: shuttles its object with tweens, then loads a scene.")
      .Field("distance", &DemoShuttle::distance, "Length of one leg. [world units]")
      .Field("lapSeconds", &DemoShuttle::lapSeconds, "Duration of one leg. [game seconds, > 0]")
      .Field("laps", &DemoShuttle::laps, "Laps before the scene load.")
      .Field("nextScene", &DemoShuttle::nextScene, "Build index loaded after the last lap.")
      .Method("Announce", &DemoShuttle::Announce)
      .Register();
}

}  // namespace demo
