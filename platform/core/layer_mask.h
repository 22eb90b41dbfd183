/*
 * Stores a set of layers as bits of one word: layer 3 is bit 3, value 8.
 */
#pragma once
#include <cstdint>

namespace engine {

constexpr int kLayerCount = 32;

/// A set of layers (0 to 31), one bit each.
struct LayerMask {
  uint32_t bits = 0;
  static constexpr LayerMask All() { return {0xffffffffu}; }
  // A layer out of range gives the empty mask; the test also keeps the shift below the word's
  // width.
  static constexpr LayerMask Of(int layer) {
    return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u};
  }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u;
  }
  constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
