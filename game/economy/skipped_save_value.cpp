/*
 * Logs, for the save adapters, that a stored value was skipped, naming the record and property; it
 * changes nothing itself.
 */
#include "game/economy/skipped_save_value.h"

#include "platform/core/log.h"

namespace game {

void SkippedSaveValue(const std::string& record, const char* property,
                      const engine::SaveRecord& value) {
  engine::LogWarn("save: " + record + " has a bad \"" + property + "\" (" + value.Shown() +
                  "); skipped, and the next save writes the value in play");
}

}  // namespace game
