/*
 * Registers the economy's data assets and components with the engine's reflection, tying each name
 * used in content to a C++ member and a help text. The asset types have a function of their own,
 * which RegisterEconomyTypes calls before it adds the components that refer to them. The quoted
 * names are the contract with the data: renaming a C++ member is harmless while its string stays,
 * but changing a string cuts off files that use it.
 */
#include "game/economy/chest_behavior.h"
#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "game/economy/slot.h"
#include "game/economy/weapon.h"
#include "game/game_types.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

// Swords and the inventory are data assets: a file { "type": "Weapon", "fields": {...} } under
// content/data/ is loaded once per run by its id, and that id is what the save store keeps for
// the sword in hand.
void RegisterEconomyAssetTypes() {
  // The state given here lasts only until SaveManager::Awake runs: it sets the first sword of its
  // list to Equiped and the others to CanBuy, then lays the saved states over that.
  engine::TypeBuilder<Weapon>("Weapon",
                              "One sword: its shop entry, its model in the hand and its ownership.")
      .Field("_title", &Weapon::_title, "Name shown in the shop.")
      .Field("_prefab", &Weapon::_prefab, "Template of the sword model placed in the hero's hand.")
      .Field("_price", &Weapon::_price, "Shop price. [>= 0] [coins]")
      .Field("_preview", &Weapon::_preview, "Shop picture (PNG content id).")
      .Field("particleColor", &Weapon::particleColor, "Colour of this sword's cut effect.")
      .Field(
          "state", &Weapon::state,
          "Ownership before any save exists: 0 CanBuy, 1 Bought, 2 Equiped. The only saved field.")
      .Field("offset", &Weapon::offset, "Local position of the model in the hand socket. [wu]")
      .Field("rotation", &Weapon::rotation,
             "Local rotation of the model in the hand. [Euler degrees]")
      .Field("localScale", &Weapon::localScale, "Local scale of the model in the hand.")
      .Register();
  // With no saved inventory, SaveManager::Awake sets the coins to 0 and takes the first sword of
  // its list, so an asset file that says 500 coins still starts the player at 0.
  engine::TypeBuilder<Inventory>("Inventory",
                                 "The coin balance and the sword in hand, shared by every scene.")
      .Field("coins", &Inventory::coins, "Coin balance. [>= 0] [coins]")
      .Field("currentWeapon", &Inventory::currentWeapon, "The sword in hand (a Weapon asset id).")
      .Register();
}

void RegisterEconomyTypes() {
  RegisterEconomyAssetTypes();
  // The order of weapons matters beyond the shop: the states are saved and read back as one list
  // in this order, so a new sword belongs at the end. Level number, ranks and wins are not fields
  // here, because Awake fills them from the save store.
  engine::TypeBuilder<SaveManager>(
      "SaveManager",
      "Start scene only: loads the level to play, the swords' ownership and the inventory at app "
      "start, "
      "saves them on pause, resume and quit, and survives scene loads.")
      .Field("weapons", &SaveManager::weapons,
             "Every sword of the game in shop order; the first is the starting sword. [not empty]")
      .Field("Inventory", &SaveManager::Inventory,
             "The inventory asset; the shop, its slots and the hero reference the same one.")
      .Field("rewardLvlPlayed", &SaveManager::rewardLvlPlayed,
             "Levels won towards the level reward (the rules' levelsPerReward) at app start (never "
             "saved). [>= 0]")
      .Register();
  // SmoothCoinChange is not exposed by name; a cut chest reaches it from C++ through
  // Shop::Instance().
  engine::TypeBuilder<Shop>(
      "Shop",
      "The coin counter and the sword in the hero's hand; the label runs after the "
      "balance at 500 coins a second.")
      .Field("equipedWeapon", &Shop::equipedWeapon,
             "The sword model now in the hand; empty places the current weapon's model on the "
             "first frame.")
      .Field("_inventory", &Shop::_inventory, "The shared inventory asset.")
      .Field("coinsLabel", &Shop::coinsLabel, "Shows the balance (\"n0\").")
      .Field("coinSound", &Shop::coinSound, "Played at every credit of coins.")
      .Field("slots", &Shop::slots, "Every slot of the shop panel.")
      .Method("ResetSlots", &Shop::ResetSlots)
      .Method("ChangeSword", &Shop::ChangeSword)
      .Register();
  // Buy and BuyPressed are two names for the same member, so a button bound to either one runs the
  // same code. The inventory must be the asset that SaveManager refers to, since SaveEntries
  // writes that one alone and a balance kept in another would not be stored.
  engine::TypeBuilder<Slot>(
      "Slot", "One sword in the shop panel: name, price, picture, buy and equip buttons.")
      .Field("_inventory", &Slot::_inventory, "The shared inventory asset.")
      .Field("_weapon", &Slot::_weapon, "The sword this slot sells.")
      .Field("buyButton", &Slot::buyButton,
             "Buys the sword (bind it to Buy); clickable when affordable.")
      .Field("equipButton", &Slot::equipButton, "Equips the sword (bind it to Equip).")
      .Field("preview", &Slot::preview, "Shows the sword's picture.")
      .Field("nameLabel", &Slot::nameLabel, "Shows the sword's title.")
      .Field("priceLabel", &Slot::priceLabel, "Shows the sword's price (\"n0\").")
      .Field("equipLabel", &Slot::equipLabel,
             "Caption of the equip button: \"Equip\" or \"Equipped\".")
      .Method("Buy", &Slot::BuyPressed)
      .Method("BuyPressed", &Slot::BuyPressed)
      .Method("Equip", &Slot::Equip)
      .Register();
  // The marker, canvas and WayPoint references are left out because Start finds them itself. Start
  // reads the marker template on a bonus level only, so a chest on an ordinary level can leave it
  // empty without a warning.
  engine::TypeBuilder<ChestBehavior>(
      "ChestBehavior",
      "A treasure chest, on the parent of a child tagged \"Chest\" that carries the collider and "
      "the mesh (the child is what a cut splits). A cut bursts the coins; on an ordinary level it "
      "pays the rules' coinsPerChest at once, on a bonus level the win pays coinsPerBonusChest for "
      "every chest and each standing chest shows an off-screen marker (put a WayPoint on the same "
      "object).")
      .Field("coinParticles", &ChestBehavior::coinParticles, "The burst of coins, played by a cut.")
      .Field("burstSound", &ChestBehavior::burstSound, "Played as a cut bursts it open.")
      .Field("coinsSound", &ChestBehavior::coinsSound, "The coins spilling out, with the burst.")
      .Field("chestWaypointPrefab", &ChestBehavior::chestWaypointPrefab,
             "Marker template: an image with a child that has the distance label.")
      .Method("GoldExplosion", &ChestBehavior::GoldExplosion)
      .Register();
}

}  // namespace game
