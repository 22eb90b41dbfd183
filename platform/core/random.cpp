#include "platform/core/random.h"

namespace engine {
Random& SharedRandom() {
  static Random r;
  return r;
}
}  // namespace engine
