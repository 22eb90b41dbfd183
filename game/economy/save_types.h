#pragma once
// Record layouts of the save store: a weapon record holds "state"; an inventory record holds
// "coins" then "currentWeapon", a reference to the weapon asset (its content id), so loading
// it yields the same shared asset.

#include "game/economy/weapon.h"
#include "platform/save/save_store.h"

namespace game {

class WeaponSaveType final : public engine::Adapter<Weapon> {
 public:
  engine::SaveRecord Write(const Weapon& weapon) const override;
  void Read(const engine::SaveRecord& record, Weapon& weapon) const override;
};

class InventorySaveType final : public engine::Adapter<Inventory> {
 public:
  engine::SaveRecord Write(const Inventory& inventory) const override;
  void Read(const engine::SaveRecord& record, Inventory& inventory) const override;
};

}  // namespace game
