/*
 * Gives the rules asset its field names and help texts, which tie the entries of data/rules.json
 * to the members of GameRules.
 */
#include "game/game_types.h"
#include "game/rules/game_rules.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterRulesTypes() {
  // The keys equal the field names that Read in game_rules.cpp puts into its error messages, so a
  // renamed key needs the same change there. The ranges in the help texts mirror the checks in
  // Read, where kMaxRuleValue sets the upper limit and levelsPerReward alone starts at 1; a new
  // limit belongs in both places. A new numeric rule needs a -1 default in the struct, a line here
  // and a check in Read.
  engine::TypeBuilder<GameRules>(
      "GameRules",
      "The game's rules (data/rules.json): what wins, cuts, chests and the level reward pay, and "
      "the rank points of a cut by tag. docs/rules.md is printed from it.")
      .Field("coinsPerEnemy", &GameRules::coinsPerEnemy,
             "A win pays this for every enemy the level had. [0..1000000] [coins]")
      .Field("coinsByRank", &GameRules::coinsByRank,
             "A win pays by the final rank: 6 values for ranks 0 (none) to 5 (S). [0..1000000] "
             "[coins]")
      .Field("coinsPerBonusChest", &GameRules::coinsPerBonusChest,
             "The win of a bonus level pays this for every chest it had, cut or not. [0..1000000] "
             "[coins]")
      .Field("coinsForBoss", &GameRules::coinsForBoss,
             "The win of a boss level pays this more. [0..1000000] [coins]")
      .Field("coinsPerChest", &GameRules::coinsPerChest,
             "A chest cut on an ordinary level pays this at once. [0..1000000] [coins]")
      .Field(
          "coinsPerCut", &GameRules::coinsPerCut,
          "Every object a dash of the stick cuts pays this at once (chains pay none). [0..1000000] "
          "[coins]")
      .Field("levelsPerReward", &GameRules::levelsPerReward,
             "Levels won in one session that earn the level reward. [1..1000000]")
      .Field("coinsForLevels", &GameRules::coinsForLevels,
             "The level reward, claimed on the win panel. [0..1000000] [coins]")
      .Field("rankPoints", &GameRules::rankPoints,
             "Rank points a cut gives by the cut object's tag (declared in project.json); other "
             "tags give none. [0..1000000]")
      .Register();
}

}  // namespace game
