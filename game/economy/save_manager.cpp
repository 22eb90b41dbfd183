#include "game/economy/save_manager.h"

#include <algorithm>
#include <optional>

#include "game/economy/inventory_save_type.h"
#include "game/economy/weapon_save_type.h"
#include "game/ui/mute_toggle.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/services.h"
#include "platform/run/launch_options.h"

namespace game {

namespace {
std::vector<Weapon*> Raw(const std::vector<std::shared_ptr<Weapon>>& list) {
  std::vector<Weapon*> out;
  for (auto& w : list) out.push_back(w.get());
  return out;
}
}  // namespace

void SaveManager::Awake() {
  // A second one (say, in a level scene) would load the store over the progress in memory and
  // save its stale copy on the next pause; it stays inert and dies with its scene.
  if (SaveManager* live = Instance(); live && live != this) return;
  GetWorld().DontDestroyOnLoad(GetObject());
  // The device services may have the file open already: one open, one wait on a locked file.
  store_ = engine::SharedSaveStore(engine::SavePathOrDefault(engine::Launch().savePath));
  store_->RegisterAdapter(WeaponSaveType{});
  store_->RegisterAdapter(InventorySaveType{});
  writer_ = std::make_unique<engine::SaveWriter>(*store_);
  engine::device::SetAnalyticsFolder(
      Context(), store_->File().empty() ? std::filesystem::path() : store_->File().parent_path());

  // The second analytics service: the plain start-up.
  engine::device::MakeAnalytics(Context(), "usage")->Start();

  ApplySavedMute(*store_);
  currentLvl = store_->LoadInt("current_lvl", 1);
  campaignsWon = store_->LoadInt("CampaignsWon", 0);
  bestRanks.clear();
  if (std::optional<engine::SaveRecord> ranks = store_->LoadValue("BestRanks"))
    for (std::size_t i = 0; i < ranks->Size(); ++i) {
      std::int64_t rank = 0;
      ranks->At(i).ReadInteger(0, 5, rank);  // a damaged entry counts as no rank
      bestRanks.push_back(static_cast<int>(rank));
    }
  levelsWon.clear();
  if (std::optional<engine::SaveRecord> won = store_->LoadValue("LevelsWon"))
    for (std::size_t i = 0; i < won->Size(); ++i) {
      std::int64_t flag = 0;
      won->At(i).ReadInteger(0, 1, flag);  // a damaged entry counts as not won
      levelsWon.push_back(static_cast<int>(flag));
    }
  // The defaults first: a save from a build with fewer swords stores fewer states, and the
  // swords added since start unowned whatever their asset files say.
  for (size_t i = 0; i < weapons.size(); ++i)
    if (weapons[i]) weapons[i]->state = i == 0 ? OwnState::Equiped : OwnState::CanBuy;
  if (store_->HasKey("Weapons")) store_->LoadListInto("Weapons", Raw(weapons));
  if (Inventory) {
    if (store_->HasKey("Inventory")) {
      store_->LoadInto("Inventory", *Inventory);
      // A saved sword that this build no longer has: the hero still needs one in hand.
      if (!Inventory->currentWeapon && !weapons.empty()) Inventory->currentWeapon = weapons[0];
    } else {
      Inventory->coins = 0;
      Inventory->currentWeapon = weapons.empty() ? nullptr : weapons[0];
    }
  }
}

void SaveManager::SaveLater(std::vector<engine::SaveEntry> entries) {
  if (writer_) writer_->Write(std::move(entries));
}

void SaveManager::WaitForSaves() {
  if (writer_) writer_->Flush();
}

void SaveManager::OnDestroy() { writer_.reset(); }

std::vector<engine::SaveEntry> SaveManager::SaveEntries() const {
  std::vector<engine::SaveEntry> entries;
  if (!store_) return entries;
  entries.push_back({"current_lvl", currentLvl});
  const std::vector<Weapon*> list = Raw(weapons);
  entries.push_back({"Weapons", store_->ListOf(std::span<Weapon* const>(list))});
  if (Inventory) entries.push_back({"Inventory", store_->RecordOf(*Inventory)});
  engine::SaveRecord ranks = engine::SaveRecord::List();
  for (int rank : bestRanks) ranks.Append(rank);
  entries.push_back({"BestRanks", ranks});
  engine::SaveRecord won = engine::SaveRecord::List();
  for (int flag : levelsWon) won.Append(flag);
  entries.push_back({"LevelsWon", won});
  entries.push_back({"CampaignsWon", campaignsWon});
  return entries;
}

void SaveManager::RecordRank(int level, int rank) {
  if (level < 1) return;
  if (bestRanks.size() < static_cast<std::size_t>(level)) bestRanks.resize(level, 0);
  bestRanks[level - 1] = std::max(bestRanks[level - 1], rank);
  if (levelsWon.size() < static_cast<std::size_t>(level)) levelsWon.resize(level, 0);
  levelsWon[level - 1] = 1;
}

int SaveManager::LevelsWonCount() const {
  int count = 0;
  for (std::size_t i = 0; i < std::max(bestRanks.size(), levelsWon.size()); ++i)
    count += (i < bestRanks.size() && bestRanks[i] > 0) || (i < levelsWon.size() && levelsWon[i]);
  return count;
}

std::vector<engine::SaveEntry> SaveManager::WinEntries(int nextLevel) const {
  // The level the next start reads, with the coins and every sword: a sword bought before the
  // win cannot be lost while the coins spent on it are kept.
  std::vector<engine::SaveEntry> entries{{"CurrentLevel", nextLevel}};
  if (!store_) return entries;
  for (engine::SaveEntry& e : SaveEntries()) entries.push_back(std::move(e));
  return entries;
}

void SaveManager::StorePurchase() {
  if (!store_) return;
  if (writer_) {
    writer_->Write(SaveEntries());
  } else {
    store_->SaveAll(SaveEntries());
  }
}

void SaveManager::Save() {
  if (!store_) return;
  if (writer_) writer_->Flush();  // a pause or quit writes after what the win handed over
  store_->SaveAll(SaveEntries());
}

// Off the frame when the background writer runs; either way one transaction.
void SaveManager::StoreWin(int nextLevel) {
  if (!store_) return;
  if (writer_) {
    writer_->Write(WinEntries(nextLevel));
  } else {
    store_->SaveAll(WinEntries(nextLevel));
  }
}

void SaveManager::OnApplicationPause(bool) { Save(); }
void SaveManager::OnApplicationQuit() { Save(); }

}  // namespace game
