#pragma once
// A small demo that exercises routines, tweens and scene loads; the start scene of the demo
// content uses it until the game's own scenes replace it.

#include "platform/core/component.h"
#include "platform/time/routine.h"

namespace demo {

/// Moves its object back and forth with tweens, counts laps in a routine, and after `laps`
/// laps loads the scene at `nextScene`.
class DemoShuttle : public engine::Component {
 public:
  float distance = 2.0f;   // world units
  float lapSeconds = 0.5f; // game seconds per leg
  int laps = 3;
  int nextScene = 1;

  void Start() override;
  void Announce();

 private:
  engine::Routine Shuttle();
};

void RegisterDemoTypes();

}  // namespace demo
