/*
 * Resolves the running World afresh on each call and caches nothing, so slot access and searches
 * follow whichever context is running.
 */
#include "game/flow/singleton.h"

#include "platform/core/world.h"

namespace game::detail {

engine::EngineContext& SingletonContext() {
  return engine::Running().Get<engine::World>().Context();
}

engine::Component* FindFirstExact(const std::type_info& type,
                                  bool (*matches)(const engine::Component&)) {
  return engine::Running().Get<engine::World>().FindFirstExact(type, matches);
}

}  // namespace game::detail
