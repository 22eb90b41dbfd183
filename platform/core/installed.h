#pragma once
// A service installed in an engine context for the lifetime of a member of its owner.

#include "platform/core/engine_context.h"

namespace engine {

/// Installs a service its owner holds in `context` for the helper's lifetime (a member placed
/// after the service and the context), then removes it.
template <class T>
class Installed {
 public:
  Installed(EngineContext& context, T& service) : context_(context), service_(service) {
    context_.Provide(service_);
  }
  ~Installed() {
    if (context_.Find<T>() == &service_) context_.Remove<T>();
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  EngineContext& context_;
  T& service_;
};

}  // namespace engine
