#pragma once
// The tags the game's code tells objects apart by. The names are declared in the project
// settings (content/project.json, beside the engine's own "Untagged" and "Player"); the game
// checks at start that each one below is declared there, so a renamed tag fails loudly instead
// of quietly matching nothing.

#include <array>
#include <string_view>

namespace game::tags {

inline constexpr std::string_view kUntagged = "Untagged";  // dead enemies and the dead boss
inline constexpr std::string_view kPlayer = "Player";      // the hero's collider
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kBoss = "Boss";
inline constexpr std::string_view kBullet = "Bullet";        // a bullet's child collider
inline constexpr std::string_view kChest = "Chest";          // a chest's child body
inline constexpr std::string_view kSliceable = "Sliceable";  // props; a fast one hurts enemies
inline constexpr std::string_view kHull = "LevelNumber";     // every half made by a cut
inline constexpr std::string_view kStarter = "Starter";      // the start panel's element

inline constexpr std::array kAll{kUntagged, kPlayer,    kEnemy, kBoss,   kBullet,
                                 kChest,    kSliceable, kHull,  kStarter};

}  // namespace game::tags
