/*
 * Returns the running context's launch options by reference, ready to be filled.
 */
#include "platform/run/launch_options.h"

#include "platform/core/engine_context.h"

namespace engine {
LaunchOptions& Launch() { return Running().State<LaunchOptions>(); }
}  // namespace engine
