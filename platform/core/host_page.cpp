/*
 * Answers true natively; under Emscripten it tests once for a `document` and keeps the answer.
 */
#include "platform/core/host_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

bool HasHostPage() {
#ifdef __EMSCRIPTEN__
  static const bool page = EM_ASM_INT({ return typeof document != 'undefined' ? 1 : 0; }) != 0;
  return page;
#else
  return true;
#endif
}

}  // namespace engine
