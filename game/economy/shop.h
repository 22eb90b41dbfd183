#pragma once
// The coin counter and the sword in the hero's hand. Every payment goes through
// SmoothCoinChange: the balance in the shared inventory changes at once and the label runs
// after it at 500 coins a second. A Slot sells one sword.

#include <memory>
#include <vector>

#include "game/economy/weapon.h"
#include "game/flow/singleton.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace game {

class Slot;

class Shop : public Singleton<Shop> {
 public:
  engine::Ref<engine::Object> equipedWeapon;  // the sword model in the hand
  std::shared_ptr<Inventory> _inventory;
  float coins = 0.0f;
  engine::Ref<engine::ui::Text> coinsLabel;
  engine::audio::Sound coinSound;  // each credit (a cut, a reward)
  std::vector<engine::Ref<Slot>> slots;

  void Start() override;
  void Update() override;

  /// Adds `value` (negative to pay) unless the balance would fall below 0.
  bool SmoothCoinChange(int value);
  void ResetSlots();
  void ChangeSword();
  float DisplayedCoins() const { return newCoins; }

 private:
  void EnsureSocket();
  float newCoins = 0.0f;
  engine::Ref<engine::Object> _swordPlace;
};

class Slot : public engine::Component {
 public:
  std::shared_ptr<Inventory> _inventory;
  std::shared_ptr<Weapon> _weapon;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Button> equipButton;
  engine::Ref<engine::ui::Image> preview;
  engine::Ref<engine::ui::Text> nameLabel;
  engine::Ref<engine::ui::Text> priceLabel;
  engine::Ref<engine::ui::Text> equipLabel;
  OwnState State = OwnState::CanBuy;

  void Start() override;
  void Update() override;
  void Buy(bool buy);
  void BuyPressed() { Buy(true); }  // the buy button's binding
  void Equip();
};

}  // namespace game
