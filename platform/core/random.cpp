/*
 * Fetches the generator from the running context; without one, Running() aborts.
 */
#include "platform/core/random.h"

#include "platform/core/engine_context.h"

namespace engine {
Random& SharedRandom() { return Running().State<Random>(); }
}  // namespace engine
