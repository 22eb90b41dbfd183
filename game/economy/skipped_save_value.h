#pragma once
// The warning the save adapters log for a stored value they cannot take.

#include <string>

#include "platform/save/save_store.h"

namespace game {

/// Logs that `record`'s `property` held `value`, which was skipped.
void SkippedSaveValue(const std::string& record, const char* property,
                      const engine::SaveRecord& value);

}  // namespace game
