#include "platform/save/persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void PersistSaves() {
#ifdef __EMSCRIPTEN__
  // The page defines kestrunePersist (it mounted the folder and knows when a copy is running);
  // a node build has no such page and writes to disk.
  EM_ASM({
    if (Module.kestrunePersist) Module.kestrunePersist();
  });
#endif
}

}  // namespace engine
