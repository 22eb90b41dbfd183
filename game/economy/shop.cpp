/*
 * Holds the coin balance with its on-screen counter, and swaps the sword model in the hand. A
 * payment or credit changes the inventory at once and makes `coins` the target that Update moves
 * `newCoins` towards. Slots pay through SmoothCoinChange; to equip, they call ResetSlots, set the
 * inventory's sword, then call ChangeSword, which reads it from there.
 */
#include "game/economy/shop.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/economy/slot.h"
#include "game/economy/weapon.h"
#include "game/player/alternate_controller.h"
#include "game/player/player_input.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/run/report.h"
#include "platform/time/clock.h"
#include "platform/ui/number_format.h"
#include "platform/ui/text.h"

namespace game {

namespace {
constexpr float kCoinsPerSecond = 500.0f;  // how fast the label runs after the balance
}  // namespace

void Shop::Start() {
  EnsureSocket();
  if (_inventory) coins = newCoins = static_cast<float>(_inventory->coins);
  if (!equipedWeapon) ChangeSword();
}

void Shop::Update() {
  if (engine::ui::Text* label = coinsLabel.Get()) label->SetText(engine::FormatN0(newCoins));
  float step = kCoinsPerSecond * engine::Running().Get<engine::Clock>().DeltaTime();
  // At 0.02 s a frame the step is 10 coins: 50 heading for 100 becomes 60, while 95 lands on 100
  // exactly. Without that snap the value would swing around its target.
  newCoins =
      std::abs(coins - newCoins) <= step ? coins : newCoins + (coins > newCoins ? step : -step);
}

bool Shop::SmoothCoinChange(int value) {
  if (!_inventory) return false;
  // Summed wide: a credit past the int range is refused rather than wrapped.
  const std::int64_t sum = std::int64_t{_inventory->coins} + value;
  // Nothing has changed yet when this refuses: 30 coins and a value of -50 give -20 and false,
  // while -30 leaves 0 and passes.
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
  // The old model goes before the checks below, so a missing sword or prefab leaves the hand
  // empty.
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
  // Found once and kept; while neither controller exists it stays empty and the next call looks
  // again.
  if (_swordPlace) return;
  if (PlayerInput* player = PlayerInput::Instance())
    _swordPlace = player->swordPlace;
  else if (AlternateController* chain = AlternateController::Instance())
    _swordPlace = chain->swordPlace;  // chain-of-cuts levels have no PlayerInput
}

}  // namespace game
