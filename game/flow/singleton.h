#pragma once
// Scene singleton: one static slot per concrete class T. `Instance()` refills a slot that is
// empty or points at a destroyed object by searching the scene for the first active component
// of exactly type T; a failed search is not remembered. The creation step (Awake) registers the
// object unless a live one holds the slot; classes that override Awake without calling it are
// found by the search only.

#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!slot_) slot_ = engine::Running().Get<engine::World>().FindFirstExact<T>();
    return slot_.Get();
  }

 protected:
  void Awake() override {
    if (!slot_) slot_ = static_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> slot_;
};

}  // namespace game
