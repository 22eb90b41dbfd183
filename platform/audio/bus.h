#pragma once
#include <cstdint>

namespace engine::audio {

/// Where a voice is mixed. World effects and music follow the game clock (slow motion lowers
/// their pitch and muffles them); interface sounds never change with it. The effects volume
/// and mute cover world and interface sounds alike.
enum class Bus : uint8_t { Effects = 0, Music = 1, Interface = 2 };

}  // namespace engine::audio
