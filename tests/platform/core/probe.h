#pragma once
// A component that writes every hook it receives into one journal, so a test can compare the
// order of hooks with what the frame order promises. Tests hang extra behaviour on the hooks
// through the `on*` callbacks (a component made mid-frame, an Awake that deactivates, ...).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace engine::testing {

class Journal {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  /// Everything written since the last Take, then forgets it.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

inline Journal& TheJournal() {
  static Journal journal;
  return journal;
}

/// The label the next Probe is made with (so its Awake already journals under it).
inline std::string& NextProbeLabel() {
  static std::string label = "probe";
  return label;
}

class Probe : public Component {
 public:
  Probe() : label(std::exchange(NextProbeLabel(), "probe")) {}
  std::string label;
  int number = 0;
  Ref<Object> target;  // a reference Instantiate must remap
  Ref<Probe> peer;

  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override { Note("FixedUpdate", {}); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", {}); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume", {}); }
  void OnApplicationQuit() override { Note("Quit", {}); }

  void Ping() { TheJournal().Add(label + ":Ping"); }

 private:
  void Note(const char* hook, const std::function<void(Probe&)>& then) {
    TheJournal().Add(label + ":" + hook);
    if (then) then(*this);
  }
};

/// A derived probe: found by FindAll<Probe> but not by FindFirstExact<Probe>.
class LoudProbe : public Probe {};

/// Never registered: Instantiate cannot copy it.
class Unregistered : public Component {};

inline void RegisterProbeTypes() {
  TypeBuilder<Probe>("Probe", "Test component that journals its hooks.")
      .Field("label", &Probe::label)
      .Field("number", &Probe::number)
      .Field("target", &Probe::target)
      .Field("peer", &Probe::peer)
      .Method("Ping", &Probe::Ping)
      .Register();
  TypeBuilder<LoudProbe>("LoudProbe").Base<Probe>().Register();
}

template <class T = Probe>
T* AddProbe(Object& o, const std::string& label) {
  NextProbeLabel() = label;
  return o.AddComponent<T>();
}

/// The world's part of one frame (no clocks): starts, one fixed step, updates, end of frame.
inline void RunWorldFrame(World& world) {
  world.RunStarts();
  world.RunFixedUpdate();
  world.RunUpdate();
  world.RunLateUpdate();
  world.EndOfFrame();
}

}  // namespace engine::testing
