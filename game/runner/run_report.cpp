/*
 * Hands the run report three callbacks that read the game's live singletons. Each looks its
 * objects up again when called and keeps no pointer between calls, so they can be installed before
 * a level or a save exists and stay usable across scene changes.
 */
#include "game/runner/run_report.h"

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/enemies/boss_behavior.h"
#include "game/flow/result_master.h"
#include "game/rank/rank_master.h"
#include "platform/run/report.h"

namespace game {

namespace {
// Gives an empty value, not zero, when the level has no boss or its instance is absent, so a
// missing boss can't be mistaken for one at zero health.
engine::report::Value BossHealth(const ResultMaster& result) {
  BossBehavior* boss = result.bossLevel ? BossBehavior::Instance() : nullptr;
  return boss ? engine::report::Value(boss->health) : engine::report::Value();
}
}  // namespace

void InstallReportProviders() {
  engine::report::SetLevelProvider([]() -> std::optional<engine::report::Fields> {
    ResultMaster* result = ResultMaster::Instance();
    if (!result) return std::nullopt;  // the start scene
    RankMaster* rank = RankMaster::Instance();
    return engine::report::Fields{{"endOfGame", result->endOfGame},
                                  {"result", result->ResultText()},
                                  {"enemiesLeft", result->enemies.size()},
                                  {"chestsLeft", result->chests.size()},
                                  // The boss arrives with the boss levels.
                                  {"rank", rank ? rank->currentRank : 0},
                                  {"bossHealth", BossHealth(*result)}};
  });
  engine::report::SetProgressProvider([]() -> std::optional<engine::report::Fields> {
    SaveManager* save = SaveManager::Instance();
    if (!save) return std::nullopt;
    // A save without an inventory reports 0 coins rather than dropping the whole part.
    return engine::report::Fields{{"coins", save->Inventory ? save->Inventory->coins : 0},
                                  {"currentLvl", save->currentLvl}};
  });
  engine::report::SetLevelEndedProvider([] {
    // A won level ends with its win panel, after the last kill's slow motion.
    ResultMaster* result = ResultMaster::Instance();
    // Without a result manager this is false, so the start scene never counts as an ended level.
    return result && result->endOfGame && !result->WinPending();
  });
}

}  // namespace game
