#pragma once
// Registers every game component and data asset with the type registry and the content loader.
// Each folder of game/ has one function; RegisterGameTypes calls them all.

namespace game {

void RegisterFlowTypes();     // flow/flow_types.cpp
void RegisterEconomyTypes();  // economy/economy_types.cpp
void RegisterRankTypes();     // rank/rank_types.cpp
void RegisterUiTypes();       // ui/ui_types.cpp
void RegisterServiceTypes();  // services/service_types.cpp
void RegisterPlayerTypes();   // player/player_types.cpp
void RegisterSlicingTypes();  // slicing/slicing_types.cpp
void RegisterEnemyTypes();    // enemies/enemy_types.cpp
void RegisterRulesTypes();    // rules/rules_types.cpp

void RegisterGameTypes();

}  // namespace game
