#pragma once
// The result manager's side of a boss level: the health bar follows the boss's hit points, and
// the boss's death is the win.

#include "platform/ui/slider.h"

namespace game {

/// The bar's maximum and value become the boss's health (start of a boss level).
void FillBossHealthBar(engine::ui::Slider* bar);
/// Moves the bar toward the boss's health by at most kBossBarSpeed x `deltaTime`; true once the
/// boss is dead (no longer controllable).
bool BossLevelWon(engine::ui::Slider* bar, float deltaTime);

/// Health points per second the bar may move. [1/s]
constexpr float kBossBarSpeed = 100.0f;

}  // namespace game
