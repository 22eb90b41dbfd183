/*
 * Keeps services as untyped pointers indexed by a per-type slot number; owned ones also sit in a
 * list in installation order, so they can be destroyed newest first.
 */
#include "platform/core/engine_context.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace detail {

size_t NextContextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void MissingService(const char* typeName) {
  int status = 0;
  char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  std::fprintf(stderr, "kestrune: no %s in the engine context (its owner did not install it)\n",
               status == 0 && readable ? readable : typeName);
  std::free(readable);
  std::abort();
}

}  // namespace detail

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
  // The slot is cleared only after the holder is destroyed, so a service's destructor can still
  // find the services installed before it.
  while (!owned_.empty()) {
    std::unique_ptr<HolderBase> last = std::move(owned_.back());
    owned_.pop_back();
    void* address = last->Address();
    last.reset();
    for (void*& slot : slots_)
      if (slot == address) slot = nullptr;
  }
}

void EngineContext::Set(size_t slot, void* service) {
  if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
  slots_[slot] = service;
}

// A service installed through Provide has no holder, so nothing is destroyed for it.
void EngineContext::DestroyOwned(void* service) {
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [service](const auto& h) { return h->Address() == service; });
  if (it != owned_.end()) owned_.erase(it);
}

}  // namespace engine
