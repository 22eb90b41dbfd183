#pragma once
// A fixed ring of commands from one producer thread (the game) to one consumer (the audio
// callback). Neither side blocks or allocates; a full ring refuses the push.

#include <atomic>
#include <cstddef>
#include <vector>

namespace engine::audio {

template <class T>
class CommandQueue {
 public:
  explicit CommandQueue(size_t capacity) : slots_(capacity + 1) {}

  /// Producer side. False when the ring is full (the command is dropped).
  bool Push(const T& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t next = (head + 1) % slots_.size();
    if (next == tail_.load(std::memory_order_acquire)) return false;
    slots_[head] = item;
    head_.store(next, std::memory_order_release);
    return true;
  }

  /// Consumer side. False when empty.
  bool Pop(T& item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    item = slots_[tail];
    tail_.store((tail + 1) % slots_.size(), std::memory_order_release);
    return true;
  }

  size_t Capacity() const { return slots_.size() - 1; }

 private:
  std::vector<T> slots_;
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace engine::audio
