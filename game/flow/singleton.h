#pragma once
// Scene singleton: one slot per concrete class T in the engine context. `Instance()` refills a
// slot that is empty or points at a destroyed object by searching the running context's world
// for the first active component of exactly type T; a failed search is not remembered. The
// creation step (Awake) registers the object unless a live one holds the slot; classes that
// override Awake without calling it are found by the search only.
//
// The world is reached through the two functions below, so that the many headers of singletons
// do not bring the world's header (and with it the object's and the transform's).

#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/engine_context.h"
#include "platform/core/handle.h"

namespace game {

namespace detail {
/// The context of the running context's world: where the singletons' slots are.
engine::EngineContext& SingletonContext();
/// The first active component of exactly `type` in the running context's world (null when
/// none); `matches` is the type's test, as the world's lists of a type are kept with.
engine::Component* FindFirstExact(const std::type_info& type,
                                  bool (*matches)(const engine::Component&));
template <class T>
bool IsA(const engine::Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    engine::Ref<T>& slot = detail::SingletonContext().template State<InstanceSlot>().instance;
    if (!slot) slot = static_cast<T*>(detail::FindFirstExact(typeid(T), &detail::IsA<T>));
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
