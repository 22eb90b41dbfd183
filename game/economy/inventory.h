#pragma once
// The inventory: a data asset shared by every scene for the whole run. Its coins and the sword
// in hand are what the save store keeps.

#include <memory>

namespace game {

struct Weapon;

struct Inventory {
  int coins = 0;  // never below 0
  std::shared_ptr<Weapon> currentWeapon;
};

}  // namespace game
