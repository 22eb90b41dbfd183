#pragma once
// The engine context: the services of one running game (its world, clocks, input, scenes,
// physics, sound, the run report...) and the state and caches of the engine modules. Its owner
// (the application, a test harness, a benchmark) makes it, installs the services and destroys
// it; nothing outside it holds a game's state, so two contexts can live in one process and run
// one after the other.
//
// Code reaches a service through the object it runs on (`Component::GetWorld().Context()`),
// or, where it runs on no object, through the running context (`engine::Running()`), which the
// owner sets for the time the context runs (RunningContext, running_context.h). A service that was
// not installed is an error at the call, never a new instance.

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// The slot number of a type in every context: assigned once per type, in the order types are
/// first asked for. A name for the type, not state of a game.
size_t NextContextSlot();
template <class T>
size_t ContextSlot() {
  static const size_t slot = NextContextSlot();
  return slot;
}
/// Ends the process with a message naming the missing service.
[[noreturn]] void MissingService(const char* typeName);
}  // namespace detail

class EngineContext {
 public:
  EngineContext();
  /// Destroys what it owns, in the reverse order it was installed.
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  /// The service of type T; a fatal error naming T when none was installed.
  template <class T>
  T& Get() const {
    T* service = Find<T>();
    if (!service) detail::MissingService(typeid(T).name());
    return *service;
  }
  /// The service of type T, or null when none was installed.
  template <class T>
  T* Find() const {
    const size_t slot = detail::ContextSlot<T>();
    return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
  }
  template <class T>
  bool Has() const {
    return Find<T>() != nullptr;
  }

  /// Makes a service owned by the context (destroyed with it). One per type.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    auto owned = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T& service = owned->value;
    owned_.push_back(std::move(owned));
    Set(detail::ContextSlot<T>(), &service);
    return service;
  }
  /// Installs a service its caller owns (and keeps alive while the context uses it).
  template <class T>
  void Provide(T& service) {
    Set(detail::ContextSlot<T>(), &service);
  }
  /// Removes a service (owned ones are destroyed).
  template <class T>
  void Remove() {
    const size_t slot = detail::ContextSlot<T>();
    if (slot >= slots_.size() || !slots_[slot]) return;
    void* service = slots_[slot];
    slots_[slot] = nullptr;
    DestroyOwned(service);
  }

  /// A module's own state or cache in this context (the handle table, the layer matrix, the
  /// content caches...): made empty the first time the module asks, destroyed with the
  /// context. For module internals only; services are installed, never made here.
  template <class T>
  T& State() {
    if (T* state = Find<T>()) return *state;
    return Emplace<T>();
  }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
    virtual void* Address() = 0;
  };
  template <class T>
  struct Holder final : HolderBase {
    template <class... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    void* Address() override { return &value; }
    T value;
  };
  void Set(size_t slot, void* service);
  void DestroyOwned(void* service);

  std::vector<void*> slots_;
  std::vector<std::unique_ptr<HolderBase>> owned_;
};

/// The context that is running: set by RunningContext. A fatal error when none runs.
EngineContext& Running();
bool HasRunning();
/// The running context's service of type T, or null (no context runs, or it has no T).
template <class T>
T* FindRunning() {
  return HasRunning() ? Running().Find<T>() : nullptr;
}

}  // namespace engine
