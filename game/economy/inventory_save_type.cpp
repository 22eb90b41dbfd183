/*
 * Turns the inventory into a save record and back, storing the sword as its content id. Read
 * changes only what it can make sense of, so a missing or damaged entry leaves that part of the
 * inventory as it was.
 */
#include "game/economy/inventory_save_type.h"

#include "game/economy/skipped_save_value.h"
#include "game/economy/weapon.h"
#include "platform/content/content.h"
#include "platform/core/log.h"

namespace game {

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
      // A saved 0 is accepted; a saved -20 is reported and the balance stays as it was.
      if (engine::ReadValue(value, coins) && coins >= 0)
        inventory.coins = coins;
      else
        SkippedSaveValue("inventory", "coins", value);
    } else if (name == "currentWeapon") {
      std::string id;
      if (!engine::ReadValue(value, id)) SkippedSaveValue("inventory", "currentWeapon", value);
      // Write stores an empty id for no sword in hand. This return leaves only the lambda, so the
      // other properties are still read.
      if (id.empty()) return;
      engine::ContentError error;
      auto weapon = engine::content::LoadAsset<Weapon>(id, error);
      if (weapon)
        inventory.currentWeapon = weapon;
      else
        engine::LogWarn("saved sword '" + id + "' is not in this build: " + error.Message());
    }
  });
}

}  // namespace game
