// Saved progress and the shop across real sessions: the first run's defaults, the save on a
// pause, a restart that brings back level, coins, swords and the sword in hand, a purchase at
// exactly the balance through the shop panel's buttons, and a corrupt store set aside.

#include <fstream>
#include <iterator>
#include <set>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "game/economy/slot.h"
#include "game/economy/weapon.h"
#include "game/enemies/enemy_behavior.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game_run.h"
#include "platform/content/content.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/save/save_json.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/number_format.h"
#include "platform/ui/text.h"
#include "tests/platform/save/killed_writer.h"
#include "tests/support/damaged_store.h"
#include "tests/support/processes.h"

namespace scenario {
namespace {

/// Opens the shop panel with the start panel's button.
void OpenShop(GameRun& run) {
  engine::Object* button = run.App().GetWorld().FindObject("ShopButton");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetComponent<engine::ui::Button>(), nullptr);
  run.Click(*button->GetComponent<engine::ui::Button>());
  run.Frames(30);  // the panel's animation
  game::Shop* shop = run.Shop();
  ASSERT_TRUE(shop && !shop->slots.empty() && shop->slots[0]);
  ASSERT_TRUE(shop->slots[0]->GetObject().ActiveInHierarchy()) << "the shop panel did not open";
}

game::Slot& SlotOf(GameRun& run, size_t index) {
  game::Shop* shop = run.Shop();
  EXPECT_TRUE(shop && index < shop->slots.size() && shop->slots[index]);
  return *shop->slots[index];
}

/// Sets the balance to `coins` through the coin counter.
void SetBalance(GameRun& run, int coins) {
  game::Shop* shop = run.Shop();
  ASSERT_TRUE(shop->SmoothCoinChange(coins - run.Save()->Inventory->coins));
  ASSERT_EQ(run.Save()->Inventory->coins, coins);
}

/// The hand holds a copy of `weapon`'s model.
void ExpectInHand(GameRun& run, const game::Weapon& weapon) {
  game::Shop* shop = run.Shop();
  ASSERT_TRUE(shop && shop->equipedWeapon && weapon._prefab);
  EXPECT_EQ(shop->equipedWeapon->name.rfind(weapon._prefab->name, 0), 0u)
      << shop->equipedWeapon->name << " is not a copy of " << weapon._prefab->name;
  engine::Object* socket = run.Player()->swordPlace.Get();
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(shop->equipedWeapon->GetTransform().Parent(), &socket->GetTransform());
}

TEST(Progress, TheFirstRunStartsAtLevelOneWithTheFirstSwordInHandAndNoCoins) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = std::nullopt});
  ASSERT_TRUE(run.WaitForLevel(1)) << "the saved level of a first run is 1";
  game::SaveManager* save = run.Save();
  ASSERT_TRUE(save && save->Inventory && save->weapons.size() >= 4);
  EXPECT_EQ(save->currentLvl, 1);
  EXPECT_EQ(save->Inventory->coins, 0);
  EXPECT_EQ(save->Inventory->currentWeapon, save->weapons[0]);
  EXPECT_EQ(save->weapons[0]->state, game::OwnState::Equiped);
  for (size_t i = 1; i < save->weapons.size(); ++i)
    EXPECT_EQ(save->weapons[i]->state, game::OwnState::CanBuy) << i;
  ExpectInHand(run, *save->weapons[0]);
  EXPECT_FALSE(save->Store()->HasKey("current_lvl"));
}

TEST(Progress, APauseAndAResumeEachSaveTheSameProgress) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 2});
  ASSERT_TRUE(run.WaitForLevel(2));
  game::SaveManager* save = run.Save();
  ASSERT_TRUE(save && save->Store());
  engine::SaveStore& store = *save->Store();
  run.Shop()->SmoothCoinChange(250);
  save->currentLvl = 3;

  run.App().Loop().DispatchPause(true);
  EXPECT_EQ(store.LoadInt("current_lvl", -1), 3);
  std::optional<json> inventory = LoadJson(store, "Inventory");
  std::optional<json> weapons = LoadJson(store, "Weapons");
  ASSERT_TRUE(inventory && weapons);
  EXPECT_EQ((*inventory)["coins"], 250);
  ASSERT_TRUE(weapons->is_array());
  EXPECT_EQ(weapons->size(), save->weapons.size());

  run.App().Loop().DispatchPause(false);
  EXPECT_EQ(store.LoadInt("current_lvl", -1), 3);
  EXPECT_EQ(LoadJson(store, "Inventory"), inventory);
  EXPECT_EQ(LoadJson(store, "Weapons"), weapons);
}

TEST(Progress, ARestartBringsBackTheLevelTheCoinsTheSwordsAndTheSwordInHand) {
  TempDir dir;
  const fs::path file = dir.File("save.db");
  int price = 0;
  {
    GameRun run({.save = file, .level = 1});
    ASSERT_TRUE(run.WaitForLevel(1));
    OpenShop(run);
    game::Slot& second = SlotOf(run, 1);
    price = second._weapon->_price;
    SetBalance(run, price + 123);
    run.Frame();
    ASSERT_TRUE(second.buyButton->IsInteractable());
    run.Click(*second.buyButton);
    ASSERT_EQ(second.State, game::OwnState::Bought);
    ASSERT_TRUE(second.equipButton->GetObject().ActiveInHierarchy());
    run.Click(*second.equipButton);
    ASSERT_EQ(second.State, game::OwnState::Equiped);
    ASSERT_EQ(run.Save()->Inventory->currentWeapon, second._weapon);
    run.Frame();
    ExpectInHand(run, *second._weapon);
    run.Save()->currentLvl = 3;  // as the win of level 2 leaves it
    run.App().Loop().DispatchQuit();
  }
  GameRun run({.save = file, .level = std::nullopt});
  ASSERT_TRUE(run.WaitForLevel(3)) << "the restart went to build index " << run.ActiveBuildIndex();
  game::SaveManager* save = run.Save();
  EXPECT_EQ(save->currentLvl, 3);
  EXPECT_EQ(save->Inventory->coins, 123);
  EXPECT_EQ(save->Inventory->currentWeapon, save->weapons[1]);
  EXPECT_EQ(save->weapons[0]->state, game::OwnState::Bought);
  EXPECT_EQ(save->weapons[1]->state, game::OwnState::Equiped);
  for (size_t i = 2; i < save->weapons.size(); ++i)
    EXPECT_EQ(save->weapons[i]->state, game::OwnState::CanBuy) << i;
  ExpectInHand(run, *save->weapons[1]);
  OpenShop(run);
  EXPECT_EQ(SlotOf(run, 1).equipLabel->text, "Equipped");
  EXPECT_FALSE(SlotOf(run, 1).equipButton->IsInteractable());
  EXPECT_EQ(SlotOf(run, 0).equipLabel->text, "Equip");
  EXPECT_EQ(SlotOf(run, 0).State, game::OwnState::Bought);
}

// Every sword once showed one shared icon; each now shows its own, drawn from its model.
TEST(ShopIcons, EverySlotShowsItsOwnSwordsIcon) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitForLevel(1));
  game::Shop* shop = run.Shop();
  ASSERT_TRUE(shop && shop->slots.size() > 1);
  std::set<std::string> ids, pictures;
  for (const auto& slot : shop->slots) {
    ASSERT_TRUE(slot && slot->_weapon && slot->preview);
    const std::string& id = slot->_weapon->_preview;
    SCOPED_TRACE(id);
    EXPECT_EQ(slot->preview->sprite, id) << "the panel shows the right icon before it opens";
    std::ifstream file(engine::content::Root() + "/" + id, std::ios::binary);
    ASSERT_TRUE(file);
    pictures.insert(std::string(std::istreambuf_iterator<char>(file), {}));
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), shop->slots.size());
  EXPECT_EQ(pictures.size(), shop->slots.size());
}

// The shop is a goal for the whole campaign: every sword is on sale in the game's order, each
// dearer than the one before, and the dearest takes more coins than the first levels pay.
TEST(Shop, ListsEverySwordWithItsPriceInRisingOrder) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  OpenShop(run);
  game::SaveManager* save = run.Save();
  game::Shop* shop = run.Shop();
  ASSERT_EQ(shop->slots.size(), save->weapons.size()) << "a sword without a slot";
  int previous = -1;
  for (size_t i = 0; i < shop->slots.size(); ++i) {
    game::Slot& slot = SlotOf(run, i);
    ASSERT_EQ(slot._weapon, save->weapons[i]) << "slot " << i << " sells another sword";
    const game::Weapon& weapon = *slot._weapon;
    SCOPED_TRACE(weapon._title);
    EXPECT_EQ(slot.nameLabel->text, weapon._title);
    EXPECT_EQ(slot.priceLabel->text, engine::FormatN0(weapon._price));
    EXPECT_GT(weapon._price, previous);
    EXPECT_TRUE(slot.GetObject().ActiveInHierarchy());
    previous = weapon._price;
  }
  EXPECT_GT(previous, 5285) << "what a clean run of the first 7 levels pays buys any sword";
}

TEST(Shop, TheLastSwordIsBoughtEquippedAndSaved) {
  TempDir dir;
  const fs::path file = dir.File("save.db");
  size_t last = 0;
  {
    GameRun run({.save = file, .level = 1});
    ASSERT_TRUE(run.WaitForLevel(1));
    OpenShop(run);
    last = run.Shop()->slots.size() - 1;
    game::Slot& slot = SlotOf(run, last);
    SetBalance(run, slot._weapon->_price + 7);
    run.Frame();
    run.Click(*slot.buyButton);
    ASSERT_EQ(slot.State, game::OwnState::Bought);
    run.Click(*slot.equipButton);
    ASSERT_EQ(run.Save()->Inventory->currentWeapon, slot._weapon);
    run.Frame();
    ExpectInHand(run, *slot._weapon);
    run.App().Loop().DispatchQuit();
  }
  GameRun run({.save = file, .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::SaveManager* save = run.Save();
  EXPECT_EQ(save->Inventory->coins, 7);
  EXPECT_EQ(save->weapons[last]->state, game::OwnState::Equiped);
  EXPECT_EQ(save->weapons[0]->state, game::OwnState::Bought);
  EXPECT_EQ(save->Inventory->currentWeapon, save->weapons[last]);
  ExpectInHand(run, *save->weapons[last]);
}

struct PaymentCase {
  const char* name;
  int balanceOverPrice;  // the balance minus the price
  bool bought;
};

TEST(Progress, APaymentOfExactlyTheBalanceSucceedsAndOneCoinMoreFails) {
  const PaymentCase cases[] = {{"exactly the balance", 0, true}, {"one coin short", -1, false}};
  for (const PaymentCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = 1});
    ASSERT_TRUE(run.WaitForLevel(1));
    OpenShop(run);
    game::Slot& slot = SlotOf(run, 2);
    const int price = slot._weapon->_price;
    ASSERT_GT(price, 0);
    const int balance = price + c.balanceOverPrice;
    SetBalance(run, balance);
    run.Frame();
    EXPECT_EQ(slot.buyButton->IsInteractable(), c.bought);

    run.Click(*slot.buyButton);
    EXPECT_EQ(slot.State, c.bought ? game::OwnState::Bought : game::OwnState::CanBuy);
    EXPECT_EQ(slot._weapon->state, slot.State);
    EXPECT_EQ(run.Save()->Inventory->coins, c.bought ? 0 : balance);
    EXPECT_EQ(run.Save()->Inventory->currentWeapon, run.Save()->weapons[0])
        << "buying does not equip";

    // The coin counter itself, past the button.
    SetBalance(run, balance);
    EXPECT_EQ(run.Shop()->SmoothCoinChange(-price), c.bought);
    EXPECT_EQ(run.Save()->Inventory->coins, c.bought ? 0 : balance);
  }
}

TEST(Progress, ACorruptStoreIsSetAsideOnceAndTheGameStartsFromTheDefaults) {
  TempDir dir;
  const fs::path file = dir.File("save.db");
  kestrune::testing::WriteDamagedStore(file);
  GameRun run({.save = file, .level = std::nullopt});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::SaveManager* save = run.Save();
  EXPECT_EQ(save->currentLvl, 1);
  EXPECT_EQ(save->Inventory->coins, 0);
  EXPECT_EQ(save->Inventory->currentWeapon, save->weapons[0]);

  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().rfind("save.db", 0) == 0 && entry.path() != file &&
        entry.path().string().find("-journal") == std::string::npos &&
        entry.path().string().find("-wal") == std::string::npos &&
        entry.path().string().find("-shm") == std::string::npos)
      ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
  int lines = 0;
  for (const json& e : run.Events("log"))
    if (e.value("text", "").find("moved aside") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);

  // The fresh store takes the progress.
  run.App().Loop().DispatchPause(true);
  EXPECT_EQ(save->Store()->LoadInt("current_lvl", -1), 1);
}

// The saved keys of a purchase and a win, read back as the next start would.
struct Saved {
  json currentLvl, currentLevel, weapons, inventory;
  bool operator==(const Saved&) const = default;
};

Saved ReadSaved(const fs::path& file) {
  engine::SaveStore store = engine::SaveStore::Open(file).store;
  auto read = [&](const char* key) { return engine::LoadJson(store, key).value_or(json()); };
  return {read("current_lvl"), read("CurrentLevel"), read("Weapons"), read("Inventory")};
}

/// One session on level 1: a sword bought with the balance it starts with, then the level won.
/// `committed` follows each of the two saves.
void BuyThenWin(const fs::path& file, const std::function<bool()>& committed) {
  GameRun run({.save = file, .level = 1, .logLevel = engine::LogLevel::Error});
  if (!run.WaitForLevel(1)) return;
  game::SaveManager* save = run.Save();
  game::Shop* shop = run.Shop();
  if (!save || !shop || shop->slots.size() < 2 || !shop->slots[1]) return;
  game::Slot& slot = *shop->slots[1];
  save->Inventory->coins = slot._weapon->_price + 100;
  shop->Start();  // the counter shows the new balance
  slot.Buy(true);
  save->WaitForSaves();
  if (!committed()) return;
  run.Down(GameRun::StarterPoint());
  run.Up(GameRun::StarterPoint());
  for (game::EnemyBehavior* enemy : run.App().GetWorld().FindAll<game::EnemyBehavior>())
    enemy->KillBoy();
  // The win (and its save) comes after the last kill's slow motion.
  game::ResultMaster* result = run.Result();
  const int frames = 60 + static_cast<int>(result->lastKillSeconds / kFrame);
  if (!run.RunUntil([&] { return result->endOfGame && !result->WinPending(); }, frames)) return;
  save->WaitForSaves();
  committed();
}

// A kill at any moment of a purchase and a win leaves what was saved before it, after the
// purchase or after the win; never the coins of one with the swords or level of another.
TEST(KilledSession, APurchaseAndAWinAreEachSavedWhole) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  TempDir dir;
  // The whole session, not killed, gives the state after the win.
  const fs::path whole = dir.File("whole.db");
  ASSERT_EQ(engine::testing::KillWriterAfter(3, 0, [&](const auto& c) { BuyThenWin(whole, c); }),
            2);
  const Saved won = ReadSaved(whole);
  ASSERT_EQ(won.currentLvl, 2);
  ASSERT_EQ(won.currentLevel, 2);
  ASSERT_TRUE(won.weapons.is_array() && won.weapons.size() >= 2);
  ASSERT_EQ(won.weapons[1]["state"], 1) << "the sword bought";
  Saved bought = won;  // the purchase: the same swords, the level still 1, the price paid
  bought.currentLvl = 1;
  bought.currentLevel = json();
  bought.inventory["coins"] = 100;
  const Saved none{};

  int round = 0;
  for (int commits : {0, 1, 2})
    for (useconds_t delay : {0u, 2000u, 20000u, 60000u}) {
      SCOPED_TRACE("killed " + std::to_string(delay) + " us after " + std::to_string(commits) +
                   " saves");
      const fs::path file = dir.File("killed" + std::to_string(round++) + ".db");
      engine::testing::KillWriterAfter(commits, delay, [&](const auto& c) { BuyThenWin(file, c); });
      const Saved left = ReadSaved(file);
      EXPECT_TRUE(left == none || left == bought || left == won)
          << "current_lvl " << left.currentLvl << ", CurrentLevel " << left.currentLevel
          << ", swords " << left.weapons << ", inventory " << left.inventory;
      if (commits >= 1) {
        EXPECT_FALSE(left == none) << "a save that returned was lost";
      }
      if (commits >= 2) {
        EXPECT_EQ(left, won);
      }
    }
}

}  // namespace
}  // namespace scenario
