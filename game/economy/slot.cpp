/*
 * Runs one shop slot: it shows the sword, takes the payment and switches between the buy and equip
 * buttons. Start rebuilds the slot from the sword's stored state through the same Buy and Equip
 * that later calls use, so that state must be loaded before it. `State` and the weapon's own state
 * are written together.
 */
#include "game/economy/slot.h"

#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "platform/core/object.h"
#include "platform/ui/number_format.h"

namespace game {

namespace {
void ShowObject(engine::Component* component, bool on) {
  if (component) component->GetObject().SetActive(on);
}
}  // namespace

void Slot::Start() {
  if (!_weapon) return;
  if (engine::ui::Text* label = priceLabel.Get()) label->SetText(engine::FormatN0(_weapon->_price));
  if (engine::ui::Text* label = nameLabel.Get()) label->SetText(_weapon->_title);
  if (engine::ui::Image* image = preview.Get()) image->SetSprite(_weapon->_preview);
  State = _weapon->state;
  if (State == OwnState::Equiped)
    Equip();
  else if (State == OwnState::Bought)
    Buy(false);
}

void Slot::Update() {
  if (engine::ui::Button* button = buyButton.Get(); button && _inventory && _weapon)
    button->SetInteractable(_inventory->coins >= _weapon->_price);
}

void Slot::Buy(bool buy) {
  if (!_weapon) return;
  // Pay first: a refused payment (or no shop to take it) buys nothing. The button's per-frame
  // clickability does not cover a call by name.
  if (buy) {
    Shop* shop = Shop::Instance();
    if (!shop || !shop->SmoothCoinChange(-_weapon->_price)) return;
  }
  ShowObject(buyButton.Get(), false);
  ShowObject(equipButton.Get(), true);
  if (engine::ui::Text* label = equipLabel.Get()) label->SetText("Equip");
  if (engine::ui::Button* button = equipButton.Get()) button->SetInteractable(true);
  State = OwnState::Bought;
  _weapon->state = OwnState::Bought;
  // Start and Shop::ResetSlots pass false, so restoring or unequipping a slot neither charges nor
  // stores a purchase.
  if (buy)
    if (SaveManager* save = SaveManager::Instance()) save->StorePurchase();
}

void Slot::Equip() {
  if (!_weapon) return;
  Shop* shop = Shop::Instance();
  // Must run before State becomes Equiped below; otherwise the loop would find this slot too and
  // put it back to Bought.
  if (shop) shop->ResetSlots();
  ShowObject(buyButton.Get(), false);
  ShowObject(equipButton.Get(), true);
  if (engine::ui::Text* label = equipLabel.Get()) label->SetText("Equipped");
  if (engine::ui::Button* button = equipButton.Get()) button->SetInteractable(false);
  State = OwnState::Equiped;
  _weapon->state = OwnState::Equiped;
  // ChangeSword builds the model from this pointer, so it is set before that call.
  if (_inventory) _inventory->currentWeapon = _weapon;
  if (shop) shop->ChangeSword();
}

}  // namespace game
