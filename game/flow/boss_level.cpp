#include "game/flow/boss_level.h"

#include <algorithm>

#include "game/enemies/boss_behavior.h"

namespace game {

void FillBossHealthBar(engine::ui::Slider* bar) {
  BossBehavior* boss = BossBehavior::Instance();
  if (!boss || !bar) return;
  bar->SetMaxValue(static_cast<float>(boss->health));
  bar->SetValue(bar->maxValue);
}

bool BossLevelWon(engine::ui::Slider* bar, float deltaTime) {
  BossBehavior* boss = BossBehavior::Instance();
  if (!boss) return false;
  if (bar) {
    const float step = kBossBarSpeed * deltaTime;
    const float value = bar->Value();
    const float target = static_cast<float>(boss->health);
    // Spent hit points empty the bar at once: it must not still show some as the boss dies.
    bar->SetValue(boss->health <= 0 ? 0.0f : std::clamp(target, value - step, value + step));
  }
  return !boss->controlable;
}

}  // namespace game
