#include "game/runner/run_report.h"

#include "game/economy/save_manager.h"
#include "game/economy/weapon.h"
#include "game/enemies/boss_behavior.h"
#include "game/flow/result_master.h"
#include "game/rank/rank_master.h"
#include "platform/run/report.h"

namespace game {

namespace {
nlohmann::json BossHealth(const ResultMaster& result) {
  BossBehavior* boss = result.bossLevel ? BossBehavior::Instance() : nullptr;
  return boss ? nlohmann::json(boss->health) : nlohmann::json(nullptr);
}
}  // namespace

void InstallReportProviders() {
  engine::report::SetLevelProvider([]() -> nlohmann::json {
    ResultMaster* result = ResultMaster::Instance();
    if (!result) return nullptr;  // the start scene
    RankMaster* rank = RankMaster::Instance();
    return {{"endOfGame", result->endOfGame},
            {"result", result->ResultText()},
            {"enemiesLeft", result->enemies.size()},
            {"chestsLeft", result->chests.size()},
            // The boss arrives with the boss levels.
            {"rank", rank ? rank->currentRank : 0},
            {"bossHealth", BossHealth(*result)}};
  });
  engine::report::SetProgressProvider([]() -> nlohmann::json {
    SaveManager* save = SaveManager::Instance();
    if (!save) return nullptr;
    return {{"coins", save->Inventory ? save->Inventory->coins : 0},
            {"currentLvl", save->currentLvl}};
  });
  engine::report::SetLevelEndedProvider([] {
    ResultMaster* result = ResultMaster::Instance();
    return result && result->endOfGame;
  });
}

}  // namespace game
