#pragma once
// A shop slot: sells one sword, then equips it; the shop keeps the slots.

#include <memory>

#include "game/economy/inventory.h"
#include "game/economy/weapon.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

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
