#include "game/economy/weapon_save_type.h"

#include "game/economy/skipped_save_value.h"

namespace game {

engine::SaveRecord WeaponSaveType::Write(const Weapon& weapon) const {
  engine::SaveRecord record = engine::SaveRecord::Object();
  record.Set("state", static_cast<int>(weapon.state));
  return record;
}

void WeaponSaveType::Read(const engine::SaveRecord& record, Weapon& weapon) const {
  engine::ForEachProperty(record, [&](const std::string& name, const engine::SaveRecord& value) {
    if (name != "state") return;
    // A value no build writes keeps the state as it is; the next save overwrites it, so say so.
    int state = 0;
    if (engine::ReadValue(value, state) && state >= static_cast<int>(OwnState::CanBuy) &&
        state <= static_cast<int>(OwnState::Equiped))
      weapon.state = static_cast<OwnState>(state);
    else
      SkippedSaveValue("sword '" + weapon._title + "'", "state", value);
  });
}

}  // namespace game
