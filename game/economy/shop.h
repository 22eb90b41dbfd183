#pragma once
// The coin counter and the sword in the hero's hand. Every payment goes through
// SmoothCoinChange: the balance in the shared inventory changes at once and the label runs
// after it at 500 coins a second.

#include <memory>
#include <vector>

#include "game/economy/inventory.h"
#include "game/flow/singleton.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace engine {
class Object;
}  // namespace engine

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

}  // namespace game
