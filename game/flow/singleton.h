#pragma once
// Scene singleton: one slot per concrete class T in the engine context. `Instance()` refills a
// slot that is empty or points at a destroyed object by searching the running context's world
// for the first active component of exactly type T; a failed search is not remembered. The
// creation step (Awake) registers the object unless a live one holds the slot; classes that
// override Awake without calling it are found by the search only.

#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    engine::World& world = engine::Running().Get<engine::World>();
    engine::Ref<T>& slot = world.Context().template State<InstanceSlot>().instance;
    if (!slot) slot = world.FindFirstExact<T>();
    return slot.Get();
  }

 protected:
  void Awake() override {
    engine::Ref<T>& slot = Context().template State<InstanceSlot>().instance;
    if (!slot) slot = static_cast<T*>(this);
  }

 private:
  struct InstanceSlot {
    engine::Ref<T> instance;
  };
};

}  // namespace game
