/*
 * Turns swords and the inventory into save records and back. Write builds a fresh record from the
 * live object; Read visits whatever properties a record holds and changes a field only once its
 * value has passed the checks. A property that is absent, unknown or unusable therefore leaves the
 * object as it was, and an unusable one is logged.
 */
#include "game/economy/save_types.h"

#include "platform/content/content.h"
#include "platform/core/log.h"

namespace game {

namespace {
void SkippedValue(const std::string& record, const char* property,
                  const engine::SaveRecord& value) {
  engine::LogWarn("save: " + record + " has a bad \"" + property + "\" (" + value.Shown() +
                  "); skipped, and the next save writes the value in play");
}
}  // namespace

engine::SaveRecord WeaponSaveType::Write(const Weapon& weapon) const {
  engine::SaveRecord record = engine::SaveRecord::Object();
  // The enum goes out as its number, so Bought is stored as 1; renumbering OwnState would change
  // what existing saves mean.
  record.Set("state", static_cast<int>(weapon.state));
  return record;
}

void WeaponSaveType::Read(const engine::SaveRecord& record, Weapon& weapon) const {
  engine::ForEachProperty(record, [&](const std::string& name, const engine::SaveRecord& value) {
    if (name != "state") return;
    // A value no build writes keeps the state as it is; the next save overwrites it, so say so.
    int state = 0;
    // The range check must come before the cast, which would accept any int: 2 loads as Equiped,
    // while 3 is logged and skipped.
    if (engine::ReadValue(value, state) && state >= static_cast<int>(OwnState::CanBuy) &&
        state <= static_cast<int>(OwnState::Equiped))
      weapon.state = static_cast<OwnState>(state);
    else
      SkippedValue("sword '" + weapon._title + "'", "state", value);
  });
}

engine::SaveRecord InventorySaveType::Write(const Inventory& inventory) const {
  engine::SaveRecord record = engine::SaveRecord::Object();
  record.Set("coins", inventory.coins);
  record.Set("currentWeapon",
             inventory.currentWeapon ? engine::content::IdOf(inventory.currentWeapon.get()) : "");
  return record;
}

void InventorySaveType::Read(const engine::SaveRecord& record, Inventory& inventory) const {
  engine::ForEachProperty(record, [&](const std::string& name, const engine::SaveRecord& value) {
    if (name == "coins") {
      // A negative balance would refuse every later credit smaller than the debt.
      int coins = 0;
      if (engine::ReadValue(value, coins) && coins >= 0)
        inventory.coins = coins;
      else
        SkippedValue("inventory", "coins", value);
    } else if (name == "currentWeapon") {
      std::string id;
      if (!engine::ReadValue(value, id)) SkippedValue("inventory", "currentWeapon", value);
      // Leaves before any load, so the sword already in the inventory stays.
      if (id.empty()) return;
      engine::ContentError error;
      // Loaded into a local first, so an id that does not resolve cannot clear the sword in play.
      auto weapon = engine::content::LoadAsset<Weapon>(id, error);
      if (weapon)
        inventory.currentWeapon = weapon;
      else
        engine::LogWarn("saved sword '" + id + "' is not in this build: " + error.Message());
    }
  });
}

}  // namespace game
