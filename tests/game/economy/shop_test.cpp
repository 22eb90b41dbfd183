// The coin counter and the shop's slots: a payment of exactly the balance succeeds and one coin
// more changes nothing, the label runs after the balance, buying does not equip, and equipping
// puts the sword's model in the hand socket.

#include "game/economy/shop.h"

#include <limits>
#include <string>

#include "game/economy/save_manager.h"
#include "game/economy/slot.h"
#include "game/player/player_input.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/game/flow/flow_fixture.h"

namespace game::testing {
namespace {

class ShopTest : public FlowFixture {
 protected:
  void SetUp() override {
    StartApp(1);
    Frame();
    ASSERT_EQ(scenes().ActiveBuildIndex(), 1);
    Frame();
  }
  Shop& TheShop() { return *Shop::Instance(); }
  Inventory& Bag() { return *SaveManager::Instance()->Inventory; }
  std::shared_ptr<Weapon> Sword(size_t i) { return SaveManager::Instance()->weapons.at(i); }

  /// A slot with its buttons and labels for sword `i`, under the level's canvas.
  Slot& MakeSlot(size_t i) {
    engine::Object& ui = *world().FindObject("Ui");
    engine::Object& root = world().CreateObject("Slot " + std::to_string(i), &ui.GetTransform());
    auto child = [&](const char* name) -> engine::Object& {
      return world().CreateObject(name, &root.GetTransform());
    };
    Slot& slot = *root.AddComponent<Slot>();
    slot._inventory = SaveManager::Instance()->Inventory;
    slot._weapon = Sword(i);
    slot.buyButton = child("Buy").AddComponent<engine::ui::Button>();
    slot.equipButton = child("Equip").AddComponent<engine::ui::Button>();
    slot.nameLabel = child("Name").AddComponent<engine::ui::Text>();
    slot.priceLabel = child("Price").AddComponent<engine::ui::Text>();
    slot.equipLabel = child("EquipLabel").AddComponent<engine::ui::Text>();
    TheShop().slots.push_back(&slot);
    return slot;
  }
};

TEST_F(ShopTest, PayingExactlyTheBalanceSucceedsAndOneCoinMoreFails) {
  const int balances[] = {0, 1, 1500};
  for (int c : balances) {
    SCOPED_TRACE(c);
    Bag().coins = c;
    EXPECT_FALSE(TheShop().SmoothCoinChange(-(c + 1)));
    EXPECT_EQ(Bag().coins, c);
    EXPECT_TRUE(TheShop().SmoothCoinChange(-c));
    EXPECT_EQ(Bag().coins, 0);
    EXPECT_EQ(TheShop().coins, 0.0f);
  }
}

TEST_F(ShopTest, ACreditPastTheIntRangeIsRefused) {
  const int top = std::numeric_limits<int>::max();
  Bag().coins = top - 2;
  EXPECT_FALSE(TheShop().SmoothCoinChange(5));
  EXPECT_EQ(Bag().coins, top - 2);
  EXPECT_TRUE(TheShop().SmoothCoinChange(2));
  EXPECT_EQ(Bag().coins, top);
}

TEST_F(ShopTest, TheLabelRunsAfterTheBalanceAtFiveHundredASecond) {
  ASSERT_TRUE(TheShop().SmoothCoinChange(2300));
  EXPECT_EQ(Bag().coins, 2300);  // at once
  Frames(270);                   // 4.5 s
  EXPECT_LT(TheShop().DisplayedCoins(), 2300.0f);
  EXPECT_GT(TheShop().DisplayedCoins(), 2200.0f);
  Frames(8);  // past 4.6 s
  EXPECT_EQ(TheShop().DisplayedCoins(), 2300.0f);
  Frame();
  EXPECT_EQ(world().FindObject("Ui/Coins")->GetComponent<engine::ui::Text>()->text, "2,300");
}

TEST_F(ShopTest, BuyingPaysAndShowsEquipWithoutEquipping) {
  Slot& katana = MakeSlot(0);
  Slot& sabre = MakeSlot(1);  // 500 coins
  Frame();
  EXPECT_EQ(katana.State, OwnState::Equiped);  // the saved state re-equips on the first frame
  EXPECT_EQ(katana.equipLabel->text, "Equipped");
  EXPECT_FALSE(katana.equipButton->interactable);
  EXPECT_EQ(sabre.priceLabel->text, "500");
  EXPECT_EQ(sabre.nameLabel->text, "sabre");

  Bag().coins = 499;
  Frame();
  EXPECT_FALSE(sabre.buyButton->interactable);
  Bag().coins = 500;
  Frame();
  EXPECT_TRUE(sabre.buyButton->interactable);

  sabre.BuyPressed();
  EXPECT_EQ(Bag().coins, 0);
  EXPECT_EQ(sabre.State, OwnState::Bought);
  EXPECT_EQ(Sword(1)->state, OwnState::Bought);
  EXPECT_EQ(sabre.equipLabel->text, "Equip");
  EXPECT_FALSE(sabre.buyButton->GetObject().ActiveSelf());
  EXPECT_TRUE(sabre.equipButton->GetObject().ActiveSelf());
  EXPECT_EQ(Bag().currentWeapon, Sword(0));
  EXPECT_EQ(katana.State, OwnState::Equiped);

  sabre.Equip();
  EXPECT_EQ(sabre.State, OwnState::Equiped);
  EXPECT_EQ(katana.State, OwnState::Bought);
  EXPECT_EQ(Sword(0)->state, OwnState::Bought);
  EXPECT_EQ(katana.equipLabel->text, "Equip");
  EXPECT_EQ(Bag().currentWeapon, Sword(1));
}

TEST_F(ShopTest, ABuyThatCannotBePaidBuysNothing) {
  Slot& sabre = MakeSlot(1);  // 500 coins
  Frame();
  const struct {
    int balance;
    bool bought;
  } cases[] = {{0, false}, {499, false}, {500, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    Bag().coins = c.balance;
    sabre.Buy(true);  // as a call by name would, whatever the button shows
    EXPECT_EQ(sabre.State, c.bought ? OwnState::Bought : OwnState::CanBuy);
    EXPECT_EQ(Sword(1)->state, sabre.State);
    EXPECT_EQ(Bag().coins, c.bought ? 0 : c.balance);
    EXPECT_EQ(sabre.buyButton->GetObject().ActiveSelf(), !c.bought);
  }
}

TEST_F(ShopTest, EquippingPutsTheSwordModelInTheHandSocket) {
  // A hero that arrives after the shop's first frame: the socket is taken when it is needed.
  engine::Object& hero = world().CreateObject("Hero");
  hero.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  engine::Object& hand = world().CreateObject("Hand", &hero.GetTransform());
  hero.AddComponent<PlayerInput>()->swordPlace = &hand;
  Slot& katana = MakeSlot(0);
  Slot& axe = MakeSlot(2);
  Sword(2)->state = OwnState::Bought;
  Frame();  // katana, saved as equipped, re-equips and builds the model
  engine::Object* model = TheShop().equipedWeapon.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetTransform().Parent(), &hand.GetTransform());

  axe.Equip();
  Frame();
  EXPECT_EQ(katana.State, OwnState::Bought);
  EXPECT_EQ(hand.GetTransform().ChildCount(), 1u);  // the old model is gone
  engine::Transform& held = TheShop().equipedWeapon->GetTransform();
  EXPECT_EQ(held.Parent(), &hand.GetTransform());
  const glm::vec3 offset = held.LocalPosition(), scale = held.LocalScale(),
                  euler = held.LocalEulerAngles();
  EXPECT_NEAR(offset.y, 0.1f, 1e-5f);
  EXPECT_NEAR(offset.z, 0.2f, 1e-5f);
  EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
  EXPECT_NEAR(scale.y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace game::testing
