#pragma once
// The game's rules as data: what a win, a cut, a chest and the level reward pay, and the
// rank points a cut gives by the cut object's tag. They live in one content file
// (data/rules.json, a "GameRules" data asset) read by the game, the level tool and the tests;
// docs/rules.md is printed from it (tools/levels/rules_table.py).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct ContentError;
}  // namespace engine

namespace game {

struct GameRules {
  // Every number starts at -1 so that a value the file leaves out is refused, not paid as 0.
  int coinsPerEnemy = -1;        // win: each enemy the level had [coins]
  std::vector<int> coinsByRank;  // win: by the final rank, 0 (none) to 5 ("S") [coins]
  int coinsPerBonusChest = -1;   // win of a bonus level: each chest it had, cut or not [coins]
  int coinsForBoss = -1;         // win of a boss level [coins]
  int coinsPerChest = -1;        // a chest cut on an ordinary level, paid at once [coins]
  int coinsPerCut = -1;          // each object a stick dash cuts, paid at once [coins]
  int levelsPerReward = -1;      // levels won in one session that earn the reward
  int coinsForLevels = -1;       // that reward, claimed on the win panel [coins]
  std::map<std::string, float> rankPoints;  // by the cut object's tag; other tags add nothing

  /// The coins of a win: every enemy of the level, the final rank, on a bonus level every
  /// chest it had, and the boss on a boss level.
  int WinReward(int enemies, int rank, bool bonusLevel, int chests, bool bossLevel) const;
  /// The rank points a cut of an object with this tag gives.
  float PointsFor(std::string_view tag) const;
};

/// Where the rules live in the content folder.
inline constexpr const char* kRulesId = "data/rules.json";
/// Ranks 0 (none) to 5 ("S"): the length of coinsByRank.
inline constexpr int kRankCount = 6;
/// Largest value of any rule: far above any payout, and low enough that a win's sum over a
/// level's enemies and chests stays well inside a 32-bit int.
inline constexpr int kMaxRuleValue = 1000000;

/// Reads the rules of the content folder and checks every value; false with `error` naming
/// the file and the field otherwise.
bool LoadRules(engine::ContentError& error);
/// Checks that the tags the rules and the game's code name are declared in the project
/// settings (load those first).
bool CheckRuleTags(engine::ContentError& error);

/// The rules of the content folder. The game refuses to start on broken rules; should they
/// still be missing here (a content folder without them), one error line says so and nothing
/// is paid.
const GameRules& Rules();

}  // namespace game
