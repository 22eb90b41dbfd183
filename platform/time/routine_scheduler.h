#pragma once
// The scheduler that runs the started routines in the frame loop's routine phase.

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  /// Resumes every routine whose wait is over; routines started meanwhile wait a frame.
  void Resume(const Clock& clock);
  size_t Count() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    uint64_t id;
    Routine::Handle coroutine;
    Ref<Component> owner;
    const void* ownerObject;
    uint32_t epoch;
    int64_t suspendedFrame;
    bool stopped = false;
  };
  bool Step(Entry& e, const Clock& clock);  // false when finished
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
