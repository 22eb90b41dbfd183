#include "game/economy/save_types.h"

#include "platform/content/content.h"
#include "platform/core/log.h"

namespace game {

nlohmann::json WeaponSaveType::Write(const Weapon& weapon) const {
  nlohmann::json record = nlohmann::json::object();
  record["state"] = static_cast<int>(weapon.state);
  return record;
}

void WeaponSaveType::Read(const nlohmann::json& record, Weapon& weapon) const {
  engine::ForEachProperty(record, [&](const std::string& name, const nlohmann::json& value) {
    if (name == "state") engine::ReadValue(value, weapon.state);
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
      engine::ReadValue(value, inventory.coins);
    } else if (name == "currentWeapon") {
      std::string id;
      if (!engine::ReadValue(value, id) || id.empty()) return;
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
