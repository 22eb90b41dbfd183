/*
 * Loads the rules asset, checks it value by value and answers what a win or a cut is worth. Read
 * does the loading and checking for LoadRules, CheckRuleTags and Rules alike, so they all refuse
 * the same files. CheckRuleTags also compares tags with the project settings, which must be loaded
 * first.
 */
#include "game/rules/game_rules.h"

#include <algorithm>
#include <memory>

#include "game/rules/tags.h"
#include "platform/content/project_settings.h"
#include "platform/core/log.h"

namespace game {

// With 2 coins per enemy, 30 for rank 3 and 50 for a boss, 8 enemies on a boss level at rank 3
// give 16 + 30 + 50 = 96. A rank outside the table adds 0.
int GameRules::WinReward(int enemies, int rank, bool bonusLevel, int chests, bool bossLevel) const {
  const int byRank =
      rank >= 0 && rank < static_cast<int>(coinsByRank.size()) ? coinsByRank[rank] : 0;
  return enemies * coinsPerEnemy + byRank + (bonusLevel ? chests * coinsPerBonusChest : 0) +
         (bossLevel ? coinsForBoss : 0);
}

float GameRules::PointsFor(std::string_view tag) const {
  auto it = rankPoints.find(std::string(tag));
  return it == rankPoints.end() ? 0.0f : it->second;
}

namespace {

std::shared_ptr<GameRules> Read(engine::ContentError& error) {
  std::shared_ptr<GameRules> rules = engine::content::LoadAsset<GameRules>(kRulesId, error);
  if (!rules) return nullptr;
  // Returns nullptr so that a failed check can report and leave in one statement; the first bad
  // field ends the reading.
  auto refuse = [&error](const std::string& field, const std::string& expected) {
    error = {kRulesId, "fields." + field, expected};
    return nullptr;
  };
  const std::pair<const char*, int> counts[] = {
      {"coinsPerEnemy", rules->coinsPerEnemy},   {"coinsPerBonusChest", rules->coinsPerBonusChest},
      {"coinsForBoss", rules->coinsForBoss},     {"coinsPerChest", rules->coinsPerChest},
      {"coinsPerCut", rules->coinsPerCut},       {"levelsPerReward", rules->levelsPerReward},
      {"coinsForLevels", rules->coinsForLevels},
  };
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  auto outOfRange = [](double value) { return !(value >= 0.0 && value <= kMaxRuleValue); };
  for (const auto& [field, value] : counts)
    if (outOfRange(value)) return refuse(field, "a whole number from 0 to 1000000");
  if (rules->levelsPerReward < 1) return refuse("levelsPerReward", "a whole number of 1 or more");
  // The length is tested first, so WinReward finds an entry for each rank from 0 to 5.
  if (static_cast<int>(rules->coinsByRank.size()) != kRankCount ||
      std::any_of(rules->coinsByRank.begin(), rules->coinsByRank.end(), outOfRange))
    return refuse("coinsByRank", "6 whole numbers from 0 to 1000000, for ranks 0 to 5");
  for (const auto& [tag, points] : rules->rankPoints)
    if (outOfRange(points)) return refuse("rankPoints." + tag, "a number from 0 to 1000000");
  return rules;
}

bool Declared(std::string_view tag) {
  const std::vector<std::string>& declared = engine::content::Settings().tags;
  return std::find(declared.begin(), declared.end(), tag) != declared.end();
}

}  // namespace

bool LoadRules(engine::ContentError& error) { return Read(error) != nullptr; }

bool CheckRuleTags(engine::ContentError& error) {
  for (std::string_view tag : tags::kAll)
    if (!Declared(tag)) {
      error = {"project.json", "tags", "the tag \"" + std::string(tag) + "\" the game uses"};
      return false;
    }
  std::shared_ptr<GameRules> rules = Read(error);
  if (!rules) return false;
  for (const auto& [tag, points] : rules->rankPoints)
    if (!Declared(tag)) {
      error = {kRulesId, "fields.rankPoints." + tag, "a tag declared in project.json"};
      return false;
    }
  return true;
}

const GameRules& Rules() {
  // The reference returned below points into the cached asset, so do not keep it across a clearing
  // of the caches.
  engine::ContentError error;
  // The content cache holds what it read until its caches are cleared.
  if (std::shared_ptr<GameRules> rules = Read(error)) return *rules;
  // Replaces the -1 defaults with zeros, because a negative value would take coins away.
  static const GameRules none = [] {
    GameRules r;
    r.coinsPerEnemy = r.coinsPerBonusChest = r.coinsForBoss = r.coinsPerChest = r.coinsPerCut =
        r.levelsPerReward = r.coinsForLevels = 0;
    r.coinsByRank.assign(kRankCount, 0);
    return r;
  }();
  engine::LogError("game rules refused, nothing is paid: " + error.Message());
  return none;
}

}  // namespace game
