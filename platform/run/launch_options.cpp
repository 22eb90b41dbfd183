#include "platform/run/launch_options.h"

namespace engine {
LaunchOptions& Launch() {
  static LaunchOptions options;
  return options;
}
}  // namespace engine
