#pragma once
// Record layouts of the save store: a weapon record holds "state"; an inventory record holds
// "coins" then "currentWeapon", a reference to the weapon asset (its content id), so loading
// it yields the same shared asset.

#include "game/economy/weapon.h"
#include "platform/save/save_store.h"

namespace game {

class WeaponSaveType final : public engine::Adapter<Weapon> {
 public:
  nlohmann::json Write(const Weapon& weapon) const override;
  void Read(const nlohmann::json& record, Weapon& weapon) const override;
};

class InventorySaveType final : public engine::Adapter<Inventory> {
 public:
  nlohmann::json Write(const Inventory& inventory) const override;
  void Read(const nlohmann::json& record, Inventory& inventory) const override;
};

}  // namespace game
