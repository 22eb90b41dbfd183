#pragma once
// The base of everything a `Ref` (ref.h) can point at: it owns a slot in the handle table for
// its lifetime.

#include "platform/core/handle_id.h"

namespace engine {

/// Base of everything a `Ref` can point at.
class Trackable {
 public:
  Trackable() : handle_(handles::Allocate()) {}
  Trackable(const Trackable&) : handle_(handles::Allocate()) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { handles::Release(handle_); }
  HandleId Handle() const { return handle_; }

 private:
  HandleId handle_;
};

}  // namespace engine
