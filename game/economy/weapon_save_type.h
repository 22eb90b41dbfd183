#pragma once
// Record layout of a sword in the save store: a weapon record holds "state".

#include "game/economy/weapon.h"
#include "platform/save/adapter.h"

namespace game {

class WeaponSaveType final : public engine::Adapter<Weapon> {
 public:
  engine::SaveRecord Write(const Weapon& weapon) const override;
  void Read(const engine::SaveRecord& record, Weapon& weapon) const override;
};

}  // namespace game
