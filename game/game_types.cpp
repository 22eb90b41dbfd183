/*
 * Runs the folders' registration functions once per process; the flag is set first, so a repeated
 * or nested call returns.
 */
#include "game/game_types.h"

namespace game {

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterFlowTypes();
  RegisterEconomyTypes();
  RegisterRankTypes();
  RegisterUiTypes();
  RegisterServiceTypes();
  RegisterPlayerTypes();
  RegisterSlicingTypes();
  RegisterEnemyTypes();
  RegisterRulesTypes();
}

}  // namespace game
