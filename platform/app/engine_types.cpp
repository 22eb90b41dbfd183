/*
 * Registers the core types on the first call and does nothing later.
 */
#include "platform/app/engine_types.h"

#include "platform/core/mesh_filter.h"

namespace engine {

void RegisterEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreTypes();
}

}  // namespace engine
