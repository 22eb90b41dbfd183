#pragma once
// What the stages of a split share: the per-vertex side codes, the weld map, bounds helpers and
// the sub-mesh slots of the halves. Internal to the slicer.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/mesh.h"

namespace engine::slicing::detail {

inline constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
/// Per source vertex the triangle pass reads one word: its side in the top two bits, and for
/// a vertex off the plane its index in its half below them. One load tells a triangle both.
inline constexpr uint32_t kSideShift = 30;
inline constexpr uint32_t kOnPlaneTag = 1u << kSideShift;
inline constexpr uint32_t kAboveTag = 2u << kSideShift;
inline constexpr uint32_t kIndexMask = kOnPlaneTag - 1;
/// Marks a cut (rather than a source vertex) in the lists of added vertices and segment ends.
inline constexpr uint32_t kCutRef = 1u << 31;
/// -1 below, 0 on the plane, +1 above.
inline int SideOf(uint32_t code) { return static_cast<int>(code >> kSideShift) - 1; }
/// Vertices closer to the plane than this share of the mesh's largest coordinate count as on
/// it: about 16 float steps, so rounding never decides which half a vertex lands in.
inline constexpr float kOnPlaneTolerance = 1e-6f;

/// A cap edge between two cap points (or, before welding, cut or source vertex references).
struct Segment {
  uint32_t from;
  uint32_t to;
};

/// Open-addressing map from a 64-bit key to a 32-bit value. Reset is O(1) (slots carry the
/// call's stamp), and the slot array only grows, so a warm table never allocates.
class StampedMap {
 public:
  void Reset() {
    if (++stamp_ == 0) {
      for (Slot& s : slots_) s.stamp = 0;
      stamp_ = 1;
    }
    count_ = 0;
    if (slots_.empty()) slots_.resize(256);
  }
  /// Value slot for `key`; `inserted` says whether it was new (its value is then kNone).
  uint32_t& Find(uint64_t key, bool& inserted) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.stamp != stamp_) {
        s = {key, kNone, stamp_};
        ++count_;
        inserted = true;
        return s.value;
      }
      if (s.key == key) {
        inserted = false;
        return s.value;
      }
    }
  }

 private:
  // Keys are already well spread (vertex index pairs, mixed position bits): one multiply and
  // the high bits are enough.
  static size_t Hash(uint64_t key) {
    return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> 32);
  }
  struct Slot {
    uint64_t key = 0;
    uint32_t value = kNone;
    uint32_t stamp = 0;
  };
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, Slot{});
    size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.stamp != stamp_) continue;
      size_t i = Hash(s.key) & mask;
      while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  std::vector<Slot> slots_;
  uint32_t stamp_ = 0;
  size_t count_ = 0;
};

inline uint64_t PositionKey(const glm::vec3& p) {
  // +0.0f folds -0 into +0 so both weld.
  uint64_t x = std::bit_cast<uint32_t>(p.x + 0.0f);
  uint64_t y = std::bit_cast<uint32_t>(p.y + 0.0f);
  uint64_t z = std::bit_cast<uint32_t>(p.z + 0.0f);
  return ((x | (y << 32)) * 0xff51afd7ed558ccdull) ^ (z * 0xc4ceb9fe1a85ec53ull);
}

inline bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Scalar on purpose: glm's vector min and max are not always inlined, and this runs per vertex.
inline void Grow(Bounds& b, const glm::vec3& p) {
  b.min.x = p.x < b.min.x ? p.x : b.min.x;
  b.min.y = p.y < b.min.y ? p.y : b.min.y;
  b.min.z = p.z < b.min.z ? p.z : b.min.z;
  b.max.x = p.x > b.max.x ? p.x : b.max.x;
  b.max.y = p.y > b.max.y ? p.y : b.max.y;
  b.max.z = p.z > b.max.z ? p.z : b.max.z;
}

inline constexpr Bounds kEmptyBounds{glm::vec3(FLT_MAX), glm::vec3(-FLT_MAX)};

/// Bounds of packed positions; NaNs are passed over.
Bounds PositionBounds(const glm::vec3* positions, size_t count);
/// Empties every array of a half, keeping capacity and sub-mesh slots.
void ClearMesh(Mesh& m);
/// Sizes `subs` to `count` slots (the last one the cap), parking spares in `pool`.
void FitSubMeshes(std::vector<SubMesh>& subs, size_t count, std::vector<SubMesh>& pool);
/// One warning line: why `mesh` could not be split.
void LogRefusal(const Mesh& mesh, std::string_view why);

}  // namespace engine::slicing::detail
