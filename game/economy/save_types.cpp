#include "game/economy/save_types.h"

#include "platform/content/content.h"
#include "platform/core/log.h"

namespace game {

namespace {
void SkippedValue(const std::string& record, const char* property, const nlohmann::json& value) {
  std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  engine::LogWarn("save: " + record + " has a bad \"" + property + "\" (" + shown +
                  "); skipped, and the next save writes the value in play");
}
}  // namespace

nlohmann::json WeaponSaveType::Write(const Weapon& weapon) const {
  nlohmann::json record = nlohmann::json::object();
  record["state"] = static_cast<int>(weapon.state);
  return record;
}

void WeaponSaveType::Read(const nlohmann::json& record, Weapon& weapon) const {
  engine::ForEachProperty(record, [&](const std::string& name, const nlohmann::json& value) {
    if (name != "state") return;
    // A value no build writes keeps the state as it is; the next save overwrites it, so say so.
    int state = 0;
    if (engine::ReadValue(value, state) && state >= static_cast<int>(OwnState::CanBuy) &&
        state <= static_cast<int>(OwnState::Equiped))
      weapon.state = static_cast<OwnState>(state);
    else
      SkippedValue("sword '" + weapon._title + "'", "state", value);
  });
}

nlohmann::json InventorySaveType::Write(const Inventory& inventory) const {
  nlohmann::json record = nlohmann::json::object();
  record["coins"] = inventory.coins;
  record["currentWeapon"] =
      inventory.currentWeapon ? engine::content::IdOf(inventory.currentWeapon.get()) : "";
  return record;
}

void InventorySaveType::Read(const nlohmann::json& record, Inventory& inventory) const {
  engine::ForEachProperty(record, [&](const std::string& name, const nlohmann::json& value) {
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
