#include "game/economy/shop.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/economy/save_manager.h"
#include "game/player/alternate_controller.h"
#include "game/player/player_input.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/run/report.h"
#include "platform/time/clock.h"
#include "platform/ui/number_format.h"

namespace game {

namespace {
constexpr float kCoinsPerSecond = 500.0f;  // how fast the label runs after the balance

void ShowObject(engine::Component* component, bool on) {
  if (component) component->GetObject().SetActive(on);
}
}  // namespace

void Shop::Start() {
  EnsureSocket();
  if (_inventory) coins = newCoins = static_cast<float>(_inventory->coins);
  if (!equipedWeapon) ChangeSword();
}

void Shop::Update() {
  if (engine::ui::Text* label = coinsLabel.Get()) label->SetText(engine::FormatN0(newCoins));
  float step = kCoinsPerSecond * engine::Running().Get<engine::Clock>().DeltaTime();
  newCoins =
      std::abs(coins - newCoins) <= step ? coins : newCoins + (coins > newCoins ? step : -step);
}

bool Shop::SmoothCoinChange(int value) {
  if (!_inventory) return false;
  // Summed wide: a credit past the int range is refused rather than wrapped.
  const std::int64_t sum = std::int64_t{_inventory->coins} + value;
  if (sum < 0 || sum > std::numeric_limits<std::int32_t>::max()) return false;
  _inventory->coins = static_cast<int>(sum);
  coins = static_cast<float>(sum);
  engine::report::Record("coins", {{"amount", value}, {"balance", sum}});
  if (value > 0) engine::audio::Audio().PlayInterface(coinSound);
  return true;
}

void Shop::ResetSlots() {
  for (const engine::Ref<Slot>& slot : slots)
    if (Slot* s = slot.Get(); s && s->State == OwnState::Equiped) s->Buy(false);
}

void Shop::ChangeSword() {
  // A slot's first frame may equip before the shop's own first frame took the socket.
  EnsureSocket();
  if (engine::Object* old = equipedWeapon.Get()) GetWorld().Destroy(old);
  equipedWeapon = nullptr;
  engine::Object* socket = _swordPlace.Get();
  const Weapon* weapon = _inventory ? _inventory->currentWeapon.get() : nullptr;
  if (!socket || !weapon || !weapon->_prefab) return;
  engine::Transform& place = socket->GetTransform();
  engine::Object& model =
      GetWorld().Instantiate(*weapon->_prefab, place.Position(), place.Rotation(), &place);
  model.GetTransform().SetLocalPosition(weapon->offset);
  model.GetTransform().SetLocalEulerAngles(weapon->rotation);
  model.GetTransform().SetLocalScale(weapon->localScale);
  equipedWeapon = &model;
}

void Shop::EnsureSocket() {
  if (_swordPlace) return;
  if (PlayerInput* player = PlayerInput::Instance())
    _swordPlace = player->swordPlace;
  else if (AlternateController* chain = AlternateController::Instance())
    _swordPlace = chain->swordPlace;  // chain-of-cuts levels have no PlayerInput
}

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
  if (buy)
    if (SaveManager* save = SaveManager::Instance()) save->StorePurchase();
}

void Slot::Equip() {
  if (!_weapon) return;
  Shop* shop = Shop::Instance();
  if (shop) shop->ResetSlots();
  ShowObject(buyButton.Get(), false);
  ShowObject(equipButton.Get(), true);
  if (engine::ui::Text* label = equipLabel.Get()) label->SetText("Equipped");
  if (engine::ui::Button* button = equipButton.Get()) button->SetInteractable(false);
  State = OwnState::Equiped;
  _weapon->state = OwnState::Equiped;
  if (_inventory) _inventory->currentWeapon = _weapon;
  if (shop) shop->ChangeSword();
}

}  // namespace game
