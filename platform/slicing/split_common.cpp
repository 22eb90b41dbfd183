#include "platform/slicing/internal/split_common.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace engine::slicing::detail {

// With GCC and Clang the floats are read as a flat array four
// vertices (twelve floats) at a time: float k of a block is always component k % 3, so three
// running vector minima and maxima cover it. NaNs are passed over.
Bounds PositionBounds(const glm::vec3* positions, size_t count) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
  Bounds out = kEmptyBounds;
  size_t done = 0;
#if defined(__GNUC__)
  typedef float Lanes __attribute__((vector_size(16)));
  const size_t blocks = count / 4;
  if (blocks > 0) {
    const float* f = &positions[0].x;
    const Lanes big{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    Lanes lo0 = big, lo1 = big, lo2 = big, hi0 = -big, hi1 = -big, hi2 = -big;
    for (size_t b = 0; b < blocks; ++b, f += 12) {
      Lanes v0, v1, v2;
      std::memcpy(&v0, f, sizeof v0);
      std::memcpy(&v1, f + 4, sizeof v1);
      std::memcpy(&v2, f + 8, sizeof v2);
      // NaN compares false: the running value stays.
      lo0 = v0 < lo0 ? v0 : lo0;
      lo1 = v1 < lo1 ? v1 : lo1;
      lo2 = v2 < lo2 ? v2 : lo2;
      hi0 = v0 > hi0 ? v0 : hi0;
      hi1 = v1 > hi1 ? v1 : hi1;
      hi2 = v2 > hi2 ? v2 : hi2;
    }
    const Lanes lo[3] = {lo0, lo1, lo2}, hi[3] = {hi0, hi1, hi2};
    for (int k = 0; k < 12; ++k) {
      out.min[k % 3] = std::min(out.min[k % 3], lo[k / 4][k % 4]);
      out.max[k % 3] = std::max(out.max[k % 3], hi[k / 4][k % 4]);
    }
    done = blocks * 4;
  }
#endif
  for (size_t i = done; i < count; ++i) Grow(out, positions[i]);
  return out;
}

void ClearMesh(Mesh& m) {
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.joints.clear();
  m.weights.clear();
  for (SubMesh& s : m.subMeshes) s.indices.clear();
  m.bounds = {};
}

// The cap stays the last slot and keeps its own buffer, and each body slot keeps its buffer
// too, so once every mesh has been seen their capacities fit and a warm split never allocates,
// however the sub-mesh count changes from one mesh to the next.
void FitSubMeshes(std::vector<SubMesh>& subs, size_t count, std::vector<SubMesh>& pool) {
  SubMesh cap;
  const bool hadCap = !subs.empty();
  if (hadCap) {
    cap = std::move(subs.back());
    subs.pop_back();
  }
  while (subs.size() > count - 1) {
    pool.push_back(std::move(subs.back()));
    subs.pop_back();
  }
  while (subs.size() < count - 1) {
    if (pool.empty()) {
      subs.emplace_back();
    } else {
      subs.push_back(std::move(pool.back()));
      pool.pop_back();
    }
  }
  subs.push_back(std::move(cap));
  // Room for every slot to go back to the pool later without growing it then.
  if (pool.capacity() < subs.size()) pool.reserve(subs.size());
}

void LogRefusal(const Mesh& mesh, std::string_view why) {
  LogWarn("slicing: cannot split mesh '" + mesh.name + "': " + std::string(why));
}

}  // namespace engine::slicing::detail
