#pragma once
// A world with an engine context of its own, running while the world lives: what a test or a
// benchmark that makes its own world needs. Services the test needs go into `Context()`
// (`world.Context().Provide(clock)`); the ones it leaves out are an error when asked for.

#include "platform/core/engine_context.h"
#include "platform/core/running_context.h"
#include "platform/core/world.h"

namespace kestrune::testing {

namespace detail {
struct OwnContext {
  engine::EngineContext context;
  engine::RunningContext running{context};
};
}  // namespace detail

class TestWorld : private detail::OwnContext, public engine::World {
 public:
  TestWorld() : engine::World(context) {}
};

}  // namespace kestrune::testing
