/*
 * Remembers split objects as handles and recognises them by identity, not by name or tag.
 */
#include "game/slicing/dash_splits.h"

#include <algorithm>

#include "platform/core/object.h"

namespace game {

bool DashSplits::Contains(const engine::Object& o) const {
  return std::any_of(split_.begin(), split_.end(),
                     [&o](const engine::Ref<engine::Object>& s) { return s.Get() == &o; });
}

// Adds without checking for duplicates; CreateHull asks Contains first.
void DashSplits::Add(engine::Object& o) { split_.emplace_back(&o); }

}  // namespace game
