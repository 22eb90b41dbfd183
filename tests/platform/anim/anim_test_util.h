#pragma once
// Shared fixtures: an event recorder component and a small controller built in code.

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine::anim::testing {

/// Records the animation events it receives; can freeze its animator on PauseCut.
class EventProbe : public Component {
 public:
  std::vector<std::string> received;
  std::vector<float> atNormalizedTime;
  bool freezeOnPause = false;

  void PauseCut() {
    Record("PauseCut");
    if (freezeOnPause) GetObject().GetComponent<Animator>()->SetSpeed(0);
  }
  void DelayedCut() { Record("DelayedCut"); }
  void Marker() { Record("Marker"); }

  static void Register() {
    if (TypeRegistry::Get().Find(typeid(EventProbe))) return;
    TypeBuilder<EventProbe>("EventProbe", "Test recorder.")
        .Method("PauseCut", &EventProbe::PauseCut)
        .Method("DelayedCut", &EventProbe::DelayedCut)
        .Method("Marker", &EventProbe::Marker)
        .Register();
  }

 private:
  void Record(const char* name) {
    received.push_back(name);
    atNormalizedTime.push_back(GetObject().GetComponent<Animator>()->NormalizedTime());
  }
};

}  // namespace engine::anim::testing
