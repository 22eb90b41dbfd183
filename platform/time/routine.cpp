/*
 * Runs coroutines tied to a component, resuming each once its wait is over. Awaiting stores a wait
 * in the promise; Start runs the body to its first wait and lists it, and Resume later steps every
 * listed entry against the clock. The scheduler owns a coroutine frame once Start has released it
 * from its Routine, and destroys it when the body finishes, is stopped or loses its active owner.
 */
#include "platform/time/routine.h"

#include <cassert>
#include <exception>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/time/routine_scheduler.h"

namespace engine {
namespace {
double Now(const Clock* clock, Routine::Wait::Kind kind) {
  if (!clock) return 0.0;
  return kind == Routine::Wait::Kind::Real ? clock->RealTime() : clock->GameTime();
}
}  // namespace

// Returning normally from here takes the coroutine to its final suspend point, so a body that
// throws is logged and then counts as done.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    LogError(std::string("routine threw: ") + e.what());
  } catch (...) {
    LogError("routine threw");
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {Wait::Kind::Frame, 0.0};
  return {};
}
// The deadline is absolute: waiting 0.5 s at game time 5.0 stores 5.5, and the first later frame
// at or past that resumes the body.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  const Clock* c = FindRunning<Clock>();
  wait = {Wait::Kind::Game, Now(c, Wait::Kind::Game) + w.seconds};
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  const Clock* c = FindRunning<Clock>();
  wait = {Wait::Kind::Real, Now(c, Wait::Kind::Real) + w.seconds};
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.GetObject().ActiveInHierarchy()) {
    LogWarn("StartRoutine: '" + owner.GetObject().name + "' is inactive; the routine does not run");
    h.destroy();
    return {};
  }
  uint64_t id = nextId_++;
  const Clock* clock = FindRunning<Clock>();
  int64_t frame = clock ? clock->FrameCount() : 0;
  // Run the body up to its first wait before it joins the list.
  h.resume();
  // No entry was made, so IsRunning is false for the returned id.
  if (h.done()) {
    h.destroy();
    return {id};
  }
  entries_.push_back(
      {id, h, &owner, &owner.GetObject(), owner.GetObject().ActivationEpoch(), frame});
  return {id};
}

// Only flags the entry, since a body may stop itself and a running coroutine must not be
// destroyed; the next Step ends it.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id) e.stopped = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (Entry& e : entries_)
    if (e.owner.Get() == &owner) e.stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const Entry& e : entries_)
    if (e.id == handle.id && !e.stopped) return true;
  return false;
}

// False tells Resume to destroy the frame. A changed epoch ends the routine even if its object is
// active again by now.
bool RoutineScheduler::Step(Entry& e, const Clock& clock) {
  if (e.stopped) return false;
  Component* owner = e.owner.Get();
  if (!owner || owner->IsDestroying() || owner->GetObject().ActivationEpoch() != e.epoch ||
      !owner->GetObject().ActiveInHierarchy())
    return false;
  // Allows one resume per frame at most, even for a zero-second wait, and is all that holds back a
  // NextFrame wait.
  if (clock.FrameCount() <= e.suspendedFrame) return true;
  const Routine::Wait& w = e.coroutine.promise().wait;
  switch (w.kind) {
    case Routine::Wait::Kind::Game:
      if (clock.GameTime() < w.until) return true;
      break;
    case Routine::Wait::Kind::Real:
      if (clock.RealTime() < w.until) return true;
      break;
    default:
      break;
  }
  e.suspendedFrame = clock.FrameCount();
  Routine::Handle h = e.coroutine;  // `e` may move if the body starts another routine
  h.resume();
  return !h.done();
}

void RoutineScheduler::Resume(const Clock& clock) {
  // Entries may be appended while we resume; index-based walk of the current length.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!entries_[i].coroutine) continue;
    // Indexed afresh after Step, because a body that starts a routine can reallocate the list.
    // Finished slots are only emptied here, keeping indices steady until the compaction below.
    if (!Step(entries_[i], clock)) {
      entries_[i].coroutine.destroy();
      entries_[i].coroutine = {};
    }
  }
  size_t w = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].coroutine) entries_[w++] = entries_[i];
  }
  entries_.resize(w);
}

void RoutineScheduler::Clear() {
  for (Entry& e : entries_)
    if (e.coroutine) e.coroutine.destroy();
  entries_.clear();
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return Running().Get<RoutineScheduler>().Start(owner, std::move(routine));
}
void StopRoutine(RoutineHandle handle) { Running().Get<RoutineScheduler>().Stop(handle); }

}  // namespace engine
