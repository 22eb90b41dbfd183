#pragma once
// Weak handles. Every object and component (a Trackable, trackable.h) owns a slot in one handle
// table; deleting it bumps the slot's generation, so every `Ref` to it tests null from then on
// and never dangles.

#include <cstddef>
#include <type_traits>

#include "platform/core/handle_id.h"

namespace engine {

class Trackable;

/// Weak reference to an object or component: null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) id_ = target->Trackable::Handle();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return ptr_ && handles::Alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  HandleId id_;
};

}  // namespace engine
