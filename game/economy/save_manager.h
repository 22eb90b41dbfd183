#pragma once
// Saved progress: brings the level number, the inventory and the sword states back from the
// save store when the app starts, and writes them when the app is paused, resumed or quits.
// Lives in the start scene and survives every scene load.

#include <memory>
#include <vector>

#include "game/economy/inventory.h"
#include "game/economy/weapon.h"
#include "game/flow/singleton.h"
#include "platform/save/save_store.h"
#include "platform/save/save_writer.h"

namespace game {

class SaveManager : public Singleton<SaveManager> {
 public:
  int currentLvl = 0;
  std::vector<std::shared_ptr<Weapon>> weapons;  // shop order; the first is the starting sword
  std::shared_ptr<::game::Inventory> Inventory;  // the shared inventory asset
  int rewardLvlPlayed = 0;                       // memory only
  std::vector<int> bestRanks;  // by level (entry 0: level 1); saved under "BestRanks"
  // By level as bestRanks, 1 once won: a win at no rank keeps a best rank of 0. Saved under
  // "LevelsWon".
  std::vector<int> levelsWon;
  int campaignsWon = 0;  // wins of the last level; saved under "CampaignsWon"

  /// A win of `level` (build index, from 1): keeps `rank` as the level's best when it beats
  /// the one kept, and the level as won.
  void RecordRank(int level, int rank);
  /// Levels of the campaign won at least once, in any session (a best rank counts too, for a
  /// save from before the list of wins).
  int LevelsWonCount() const;

  /// The store this run writes to (the game's one store).
  engine::SaveStore* Store() { return store_.get(); }

  void Awake() override;  // its own creation step: found by search only
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  /// Writes the progress: every entry of SaveEntries() in one transaction.
  void Save();
  /// Writes in the background (one transaction), so a save during play costs its frame
  /// nothing; Save() writes after everything handed over here.
  void SaveLater(std::vector<engine::SaveEntry> entries);
  /// Returns once everything handed to SaveLater is in the file.
  void WaitForSaves();
  void OnDestroy() override;
  /// At a win: the next level under "CurrentLevel" and "current_lvl" together with the balance
  /// that already holds the reward and every sword's state, in one transaction (in the
  /// background), so a kill right after the win keeps all or none.
  void StoreWin(int nextLevel);
  /// After a purchase: the balance and every sword's state in one transaction (in the
  /// background), so a kill never keeps the payment without the sword.
  void StorePurchase();

  /// What a save writes, taken from the progress in memory (main thread); SaveStore::SaveAll
  /// writes it, on this thread or another.
  std::vector<engine::SaveEntry> SaveEntries() const;
  std::vector<engine::SaveEntry> WinEntries(int nextLevel) const;

 private:
  std::shared_ptr<engine::SaveStore> store_;
  std::unique_ptr<engine::SaveWriter> writer_;
};

}  // namespace game
