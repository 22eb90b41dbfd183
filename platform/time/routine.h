#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine Blink(float s) { co_await WaitSeconds{s}; ...; co_await NextFrame{}; ... }
//   RoutineHandle h = StartRoutine(*this, Blink(0.5f));   // runs at once up to the first wait
//   StopRoutine(h);
//
// A routine stops when its owner is destroyed or its owner's object is deactivated (disabling
// the component alone does not stop it). Waits resume in the frame loop's routine phase,
// never in the frame that began the wait.

#include <coroutine>
#include <cstdint>

namespace engine {

class Component;

struct NextFrame {};
/// Seconds of game time (stretched by slow motion).
struct WaitSeconds {
  float seconds;
};
/// Seconds of real time (not stretched by slow motion).
struct WaitRealSeconds {
  float seconds;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Wait {
    enum class Kind { None, Frame, Game, Real } kind = Kind::None;
    double until = 0.0;
  };

  struct promise_type {
    Wait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Identifies one started routine; zero means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// Starts a routine owned by `owner` on the current scheduler.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle handle);

}  // namespace engine
