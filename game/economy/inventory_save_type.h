#pragma once
// Record layout of the inventory in the save store: "coins" then "currentWeapon", a reference
// to the weapon asset (its content id), so loading it yields the same shared asset.

#include "game/economy/inventory.h"
#include "platform/save/adapter.h"

namespace game {

class InventorySaveType final : public engine::Adapter<Inventory> {
 public:
  engine::SaveRecord Write(const Inventory& inventory) const override;
  void Read(const engine::SaveRecord& record, Inventory& inventory) const override;
};

}  // namespace game
