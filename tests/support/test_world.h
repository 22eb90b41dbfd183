#pragma once
// A world with an engine context of its own, running while the world lives: what a test or a
// benchmark that makes its own world needs. Services the test needs go into `Context()`
// (`world.Context().Provide(clock)`); the ones it leaves out are an error when asked for.
// TestContext is the context alone, for code that runs on no world but keeps module state (the
// model and controller caches, the project settings).

#include "platform/core/engine_context.h"
#include "platform/core/running_context.h"
#include "platform/core/world.h"

namespace kestrune::testing {

/// An engine context, running for its lifetime; what it kept goes with it.
struct TestContext {
  engine::EngineContext context;
  engine::RunningContext running{context};
};

class TestWorld : private TestContext, public engine::World {
 public:
  TestWorld() : engine::World(context) {}
};

}  // namespace kestrune::testing
