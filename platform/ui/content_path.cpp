/*
 * Maps content ids through one process-wide resolver, a function-local static that is built on
 * first use, even during static initialisation.
 */
#include "platform/ui/content_path.h"

namespace engine::ui {
namespace {
ContentPathResolver& Resolver() {
  static ContentPathResolver resolver;
  return resolver;
}
}  // namespace

void SetContentPathResolver(ContentPathResolver resolver) { Resolver() = std::move(resolver); }

std::string ContentPath(const std::string& id) {
  const ContentPathResolver& r = Resolver();
  return r ? r(id) : id;
}

}  // namespace engine::ui
