#include "platform/core/running_context.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/core/engine_context.h"

namespace engine {
namespace {
// The one accessor of the running context (see RunningContext): the last one made running
// that still is. A list, not a chain, so the scopes may end in any order.
std::vector<EngineContext*>& RunningStack() {
  static std::vector<EngineContext*> stack;
  return stack;
}
}  // namespace

EngineContext& Running() {
  if (RunningStack().empty()) {
    std::fprintf(stderr, "kestrune: no engine context is running\n");
    std::abort();
  }
  return *RunningStack().back();
}
bool HasRunning() { return !RunningStack().empty(); }

RunningContext::RunningContext(EngineContext& context) : context_(&context) {
  RunningStack().push_back(context_);
}
RunningContext::~RunningContext() {
  std::vector<EngineContext*>& stack = RunningStack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it == context_) {
      stack.erase(std::next(it).base());
      break;
    }
}

}  // namespace engine
