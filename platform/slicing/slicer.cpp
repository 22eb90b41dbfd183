#include "platform/slicing/slicer.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/slicing/internal/cap_triangulator.h"

namespace engine::slicing {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
/// Per source vertex the triangle pass reads one word: its side in the top two bits, and for
/// a vertex off the plane its index in its half below them. One load tells a triangle both.
constexpr uint32_t kSideShift = 30;
constexpr uint32_t kOnPlaneTag = 1u << kSideShift;
constexpr uint32_t kAboveTag = 2u << kSideShift;
constexpr uint32_t kIndexMask = kOnPlaneTag - 1;
/// Marks a cut (rather than a source vertex) in the lists of added vertices and segment ends.
constexpr uint32_t kCutRef = 1u << 31;
/// -1 below, 0 on the plane, +1 above.
inline int SideOf(uint32_t code) { return static_cast<int>(code >> kSideShift) - 1; }
/// Vertices closer to the plane than this share of the mesh's largest coordinate count as on
/// it: about 16 float steps, so rounding never decides which half a vertex lands in.
constexpr float kOnPlaneTolerance = 1e-6f;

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

uint64_t PositionKey(const glm::vec3& p) {
  // +0.0f folds -0 into +0 so both weld.
  uint64_t x = std::bit_cast<uint32_t>(p.x + 0.0f);
  uint64_t y = std::bit_cast<uint32_t>(p.y + 0.0f);
  uint64_t z = std::bit_cast<uint32_t>(p.z + 0.0f);
  return ((x | (y << 32)) * 0xff51afd7ed558ccdull) ^ (z * 0xc4ceb9fe1a85ec53ull);
}

bool Finite(const glm::vec3& v) {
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

constexpr Bounds kEmptyBounds{glm::vec3(FLT_MAX), glm::vec3(-FLT_MAX)};

/// Bounds of packed positions. With GCC and Clang the floats are read as a flat array four
/// vertices (twelve floats) at a time: float k of a block is always component k % 3, so three
/// running vector minima and maxima cover it. NaNs are passed over.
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

/// Sizes `subs` to `count`, parking spare sub-meshes in `pool` instead of freeing them, so
/// alternating between meshes with different slot counts keeps every index buffer.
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

}  // namespace

struct Slicer::Impl {
  /// A body vertex made where the plane crosses a source edge, shared by both halves.
  struct Cut {
    uint32_t lower;
    uint32_t upper;
    uint32_t cap;    // cap point at the same position
    uint32_t below;  // source vertices at the edge's ends
    uint32_t above;
    uint32_t next;  // next cut of the same lower end, or kNone
  };
  struct Segment {
    uint32_t from;
    uint32_t to;
  };
  /// One corner of a polygon clipped from a crossing triangle.
  struct Corner {
    uint32_t index;   // vertex index in the half
    uint32_t source;  // source vertex, or kNone for a cut point
    uint32_t cut;     // cut index when source is kNone
  };

  bool Run(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
           SplitHalves& out);
  bool LocalPlane(const glm::mat4& localToWorld, const Plane& worldPlane);
  uint32_t LowerIndex(uint32_t v);
  uint32_t UpperIndex(uint32_t v);
  uint32_t CapPoint(const glm::vec3& p);
  uint32_t CutEdge(uint32_t a, uint32_t b);
  void AddOnPlaneEdge(uint32_t from, uint32_t to);
  void WriteAddedVertices();
  struct Outputs {
    uint32_t* lower;
    uint32_t* upper;
  };
  // Returns the advanced write positions rather than taking them by reference, so the fast
  // loop keeps its pointers (and the triangle) in registers.
  Outputs SplitTriangle(const uint32_t* triangle, uint32_t* lowerOut, uint32_t* upperOut);
  void BuildLoops();
  void EmitCap();

  // Per call.
  const Mesh* src = nullptr;
  Mesh* lower = nullptr;
  Mesh* upper = nullptr;
  bool hasNormals = false;
  bool hasUvs = false;
  glm::dvec3 normalD{0.0};
  double offsetD = 0.0;
  glm::vec3 normal{0.0f};
  float offset = 0.0f;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  uint32_t capLowerBase = 0, capUpperBase = 0;  // first cap vertex in each half
  Bounds lowerBounds, upperBounds;

  // Per source vertex.
  std::vector<float> dist;
  std::vector<uint32_t> code;  // side tag | index in the half (see kSideShift)
  // Index in each half of a vertex on the plane, given on first use; only those entries are
  // kept up to date.
  std::vector<uint32_t> lowerMap;
  std::vector<uint32_t> upperMap;
  // Index output of the triangle pass; only ever grows.
  std::vector<uint32_t> lowerScratch;
  std::vector<uint32_t> upperScratch;

  // Per source vertex below the plane: its first cut edge (a list through Cut::next). Set
  // with the vertex copy, so it needs no clearing of its own.
  std::vector<uint32_t> firstCut;
  StampedMap capPoints;  // position bits -> cap point id
  std::vector<Cut> cuts;
  std::vector<glm::vec3> cutPositions;
  std::vector<glm::vec3> cutNormals;
  std::vector<glm::vec2> cutUvs;
  // Vertices each half gets after its copied ones, in index order: a source vertex on the
  // plane, or kCutRef | cut.
  uint32_t lowerBase = 0, upperBase = 0;
  std::vector<uint32_t> lowerAdded;
  std::vector<uint32_t> upperAdded;
  std::vector<glm::vec3> capPositions;
  std::vector<Segment> segments;

  // Loop building.
  std::vector<uint32_t> outStart;
  std::vector<uint32_t> outSegments;
  std::vector<uint32_t> inCount;
  std::vector<uint8_t> segmentAlive;
  std::vector<uint32_t> pathPos;
  std::vector<uint32_t> path;
  std::vector<uint32_t> loopPoints;
  std::vector<uint32_t> loopStarts;
  std::vector<uint32_t> chainPoints;
  std::vector<uint32_t> chainStarts;
  std::vector<uint8_t> chainUsed;

  // Cap.
  std::vector<glm::dvec2> cap2d;
  std::vector<uint32_t> capTriangles;
  std::vector<uint32_t> capVertex;
  std::vector<uint32_t> capOrder;  // cap point of each cap vertex
  detail::CapTriangulator triangulator;
  std::vector<SubMesh> spareLowerSubMeshes;
  std::vector<SubMesh> spareUpperSubMeshes;
};

Slicer::Slicer() : impl_(std::make_unique<Impl>()) {}
Slicer::~Slicer() = default;
Slicer::Slicer(Slicer&&) noexcept = default;
Slicer& Slicer::operator=(Slicer&&) noexcept = default;

bool Slicer::Split(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
                   SplitHalves& out) {
  return impl_->Run(source, localToWorld, worldPlane, out);
}

bool Slicer::Impl::LocalPlane(const glm::mat4& localToWorld, const Plane& worldPlane) {
  // n.x = d in world is (A^T n).x_local = d - n.t for x_world = A x_local + t. Done in double:
  // the pose's translation may be tens of thousands of units while the mesh is a few wide.
  glm::dmat4 m(localToWorld);
  glm::dmat3 a(m);
  glm::dvec3 t(m[3]);
  double det = glm::determinant(a);
  if (!std::isfinite(det) || std::abs(det) < 1e-30) return false;
  glm::dvec3 n = glm::transpose(a) * glm::dvec3(worldPlane.normal);
  double len = glm::length(n);
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  glm::dvec3 p = glm::inverse(a) * (glm::dvec3(worldPlane.point) - t);
  normalD = n / len;
  offsetD = glm::dot(normalD, p);
  normal = glm::vec3(normalD);
  offset = static_cast<float>(offsetD);
  return std::isfinite(offsetD);
}

uint32_t Slicer::Impl::LowerIndex(uint32_t v) {
  if (code[v] < kOnPlaneTag) return code[v];
  uint32_t& i = lowerMap[v];
  if (i == kNone) {
    i = lowerBase + static_cast<uint32_t>(lowerAdded.size());
    lowerAdded.push_back(v);
  }
  return i;
}

uint32_t Slicer::Impl::UpperIndex(uint32_t v) {
  if (code[v] >= kAboveTag) return code[v] & kIndexMask;
  uint32_t& i = upperMap[v];
  if (i == kNone) {
    i = upperBase + static_cast<uint32_t>(upperAdded.size());
    upperAdded.push_back(v);
  }
  return i;
}

uint32_t Slicer::Impl::CapPoint(const glm::vec3& p) {
  bool inserted;
  uint32_t& id = capPoints.Find(PositionKey(p), inserted);
  if (inserted) {
    id = static_cast<uint32_t>(capPositions.size());
    capPositions.push_back(p);
  }
  return id;
}

// One body vertex per cut source edge, so both triangles beside the edge share it. Only its
// slot is taken here; WriteAddedVertices works out the point for all cuts at once.
uint32_t Slicer::Impl::CutEdge(uint32_t a, uint32_t b) {
  uint32_t lo = SideOf(code[a]) < 0 ? a : b;
  uint32_t hi = lo == a ? b : a;
  // A vertex has a handful of edges, so its list is short.
  for (uint32_t c = firstCut[lo]; c != kNone; c = cuts[c].next) {
    if (cuts[c].above == hi) return c;
  }
  const uint32_t c = static_cast<uint32_t>(cuts.size());
  Cut cut;
  cut.below = lo;
  cut.above = hi;
  cut.next = firstCut[lo];
  firstCut[lo] = c;
  cut.lower = lowerBase + static_cast<uint32_t>(lowerAdded.size());
  cut.upper = upperBase + static_cast<uint32_t>(upperAdded.size());
  cut.cap = kNone;
  lowerAdded.push_back(kCutRef | c);
  upperAdded.push_back(kCutRef | c);
  cuts.push_back(cut);
  return c;
}

// The point is computed from the lower end whatever the edge's direction, so duplicated source
// vertices (uv seams) give bit-identical cut positions and the cap welds across them. Done in
// one pass after the triangles, so the divisions and square roots of one cut overlap the next.
void Slicer::Impl::WriteAddedVertices() {
  const size_t cutCount = cuts.size();
  cutPositions.resize(cutCount);
  cutNormals.resize(hasNormals ? cutCount : 0);
  cutUvs.resize(cutCount);
  const glm::vec3* positions = src->positions.data();
  for (size_t c = 0; c < cutCount; ++c) {
    const uint32_t lo = cuts[c].below, hi = cuts[c].above;
    const float dl = dist[lo], dh = dist[hi];
    const float t = dl / (dl - dh);
    const glm::vec3& pl = positions[lo];
    cutPositions[c] = pl + (positions[hi] - pl) * t;
    if (hasNormals) {
      glm::vec3 n = glm::mix(src->normals[lo], src->normals[hi], t);
      float len = glm::length(n);
      cutNormals[c] = len > 0.0f ? n / len : src->normals[lo];
    }
    cutUvs[c] = hasUvs ? glm::mix(src->uvs[lo], src->uvs[hi], t) : glm::vec2(0.0f);
  }
  for (size_t c = 0; c < cutCount; ++c) cuts[c].cap = CapPoint(cutPositions[c]);

  auto fill = [&](Mesh& half, uint32_t base, const std::vector<uint32_t>& added, Bounds& bounds) {
    const size_t size = base + added.size();
    half.positions.resize(size);
    half.normals.resize(hasNormals ? size : 0);
    half.uvs.resize(size);
    glm::vec3* hp = half.positions.data() + base;
    glm::vec3* hn = hasNormals ? half.normals.data() + base : nullptr;
    glm::vec2* hu = half.uvs.data() + base;
    for (size_t k = 0; k < added.size(); ++k) {
      const uint32_t ref = added[k];
      if (ref & kCutRef) {
        const uint32_t c = ref & ~kCutRef;
        hp[k] = cutPositions[c];
        if (hn) hn[k] = cutNormals[c];
        hu[k] = cutUvs[c];
      } else {
        hp[k] = positions[ref];
        if (hn) hn[k] = src->normals[ref];
        hu[k] = hasUvs ? src->uvs[ref] : glm::vec2(0.0f);
      }
      Grow(bounds, hp[k]);
    }
  };
  fill(*lower, lowerBase, lowerAdded, lowerBounds);
  fill(*upper, upperBase, upperAdded, upperBounds);

  for (Segment& seg : segments) {
    for (uint32_t* end : {&seg.from, &seg.to}) {
      *end = (*end & kCutRef) ? cuts[*end & ~kCutRef].cap : CapPoint(positions[*end]);
    }
  }
}

// `from -> to` is an edge of a lower-half triangle lying in the plane; the cap needs the
// reverse edge to close against it.
void Slicer::Impl::AddOnPlaneEdge(uint32_t from, uint32_t to) { segments.push_back({to, from}); }

Slicer::Impl::Outputs Slicer::Impl::SplitTriangle(const uint32_t* triangle, uint32_t* lowerOut,
                                                  uint32_t* upperOut) {
  const uint32_t v[3] = {triangle[0], triangle[1], triangle[2]};
  const int side[3] = {SideOf(code[v[0]]), SideOf(code[v[1]]), SideOf(code[v[2]])};
  int s0 = side[0], s1 = side[1], s2 = side[2];
  bool anyBelow = s0 < 0 || s1 < 0 || s2 < 0;
  bool anyAbove = s0 > 0 || s1 > 0 || s2 > 0;
  if (!anyAbove) {
    if (!anyBelow) {
      // Lying in the plane: it closes the half its front faces away from; a face towards +n
      // is the top of the body below it. Zero-area ones go below.
      const glm::vec3& a = src->positions[v[0]];
      glm::vec3 faceNormal = glm::cross(src->positions[v[1]] - a, src->positions[v[2]] - a);
      if (glm::dot(faceNormal, normal) < 0.0f) {
        *upperOut++ = UpperIndex(v[0]);
        *upperOut++ = UpperIndex(v[1]);
        *upperOut++ = UpperIndex(v[2]);
        return {lowerOut, upperOut};
      }
    }
    for (int k = 0; k < 3; ++k) *lowerOut++ = LowerIndex(v[k]);
    for (int k = 0; k < 3; ++k) {
      uint32_t a = v[k], b = v[(k + 1) % 3];
      if (side[k] == 0 && side[(k + 1) % 3] == 0) AddOnPlaneEdge(a, b);
    }
    return {lowerOut, upperOut};
  }
  if (!anyBelow) {
    for (int k = 0; k < 3; ++k) *upperOut++ = UpperIndex(v[k]);
    return {lowerOut, upperOut};
  }

  // Crossing: clip into a lower and an upper polygon of 3 or 4 corners each.
  Corner low[4], up[4];
  int nl = 0, nu = 0;
  for (int k = 0; k < 3; ++k) {
    uint32_t a = v[k], b = v[(k + 1) % 3];
    int sa = side[k], sb = side[(k + 1) % 3];
    if (sa <= 0) low[nl++] = {LowerIndex(a), a, kNone};
    if (sa >= 0) up[nu++] = {UpperIndex(a), a, kNone};
    if (sa * sb < 0) {
      uint32_t c = CutEdge(a, b);
      low[nl++] = {cuts[c].lower, kNone, c};
      up[nu++] = {cuts[c].upper, kNone, c};
    }
  }
  for (int k = 1; k + 1 < nl; ++k) {
    *lowerOut++ = low[0].index;
    *lowerOut++ = low[k].index;
    *lowerOut++ = low[k + 1].index;
  }
  for (int k = 1; k + 1 < nu; ++k) {
    *upperOut++ = up[0].index;
    *upperOut++ = up[k].index;
    *upperOut++ = up[k + 1].index;
  }
  // The lower polygon has exactly one edge in the plane.
  auto onPlane = [this](const Corner& c) {
    return c.source == kNone || SideOf(code[c.source]) == 0;
  };
  // Segment ends name a cut or a source vertex until WriteAddedVertices welds them.
  auto capOf = [](const Corner& c) { return c.source == kNone ? kCutRef | c.cut : c.source; };
  for (int k = 0; k < nl; ++k) {
    const Corner& a = low[k];
    const Corner& b = low[(k + 1) % nl];
    if (onPlane(a) && onPlane(b)) {
      segments.push_back({capOf(b), capOf(a)});
      break;
    }
  }
  return {lowerOut, upperOut};
}

// Chains the cap segments into loops. Opposite segments cancel (an edge in the plane with
// lower triangles on both sides is inside the half, not on its border). A walk that comes back
// to a point already on its path closes a loop there, so every loop is simple even where loops
// touch. Open chains (open meshes) are joined end to nearest start, then closed.
void Slicer::Impl::BuildLoops() {
  loopPoints.clear();
  loopStarts.clear();
  loopStarts.push_back(0);
  uint32_t pointCount = static_cast<uint32_t>(capPositions.size());
  uint32_t segCount = static_cast<uint32_t>(segments.size());
  if (segCount == 0) return;

  outStart.assign(pointCount + 1, 0);
  for (const Segment& s : segments) ++outStart[s.from + 1];
  for (uint32_t i = 0; i < pointCount; ++i) outStart[i + 1] += outStart[i];
  outSegments.resize(segCount);
  path.assign(outStart.begin(), outStart.end() - 1);  // fill cursor per point
  for (uint32_t s = 0; s < segCount; ++s) outSegments[path[segments[s].from]++] = s;

  segmentAlive.assign(segCount, 1);
  for (uint32_t s = 0; s < segCount; ++s) {
    const Segment& seg = segments[s];
    if (!segmentAlive[s]) continue;
    if (seg.from == seg.to) {
      segmentAlive[s] = 0;
      continue;
    }
    for (uint32_t k = outStart[seg.to]; k < outStart[seg.to + 1]; ++k) {
      uint32_t o = outSegments[k];
      if (segmentAlive[o] && segments[o].to == seg.from) {
        segmentAlive[s] = 0;
        segmentAlive[o] = 0;
        break;
      }
    }
  }
  inCount.assign(pointCount, 0);
  for (uint32_t s = 0; s < segCount; ++s) {
    if (segmentAlive[s]) ++inCount[segments[s].to];
  }

  chainPoints.clear();
  chainStarts.clear();
  pathPos.assign(pointCount, kNone);
  path.clear();
  auto nextSegment = [this](uint32_t point) {
    for (uint32_t k = outStart[point]; k < outStart[point + 1]; ++k) {
      if (segmentAlive[outSegments[k]]) return outSegments[k];
    }
    return kNone;
  };
  auto walk = [&](uint32_t start) {
    path.clear();
    path.push_back(start);
    pathPos[start] = 0;
    for (;;) {
      uint32_t s = nextSegment(path.back());
      if (s == kNone) break;
      segmentAlive[s] = 0;
      --inCount[segments[s].to];
      uint32_t to = segments[s].to;
      uint32_t at = pathPos[to];
      if (at == kNone) {
        pathPos[to] = static_cast<uint32_t>(path.size());
        path.push_back(to);
        continue;
      }
      for (size_t k = at; k < path.size(); ++k) {
        loopPoints.push_back(path[k]);
        if (k > at) pathPos[path[k]] = kNone;
      }
      loopStarts.push_back(static_cast<uint32_t>(loopPoints.size()));
      path.resize(at + 1);
    }
    if (path.size() > 1) {
      chainStarts.push_back(static_cast<uint32_t>(chainPoints.size()));
      chainPoints.insert(chainPoints.end(), path.begin(), path.end());
    }
    for (uint32_t p : path) pathPos[p] = kNone;
  };
  // Chain starts first, so an open chain is walked whole rather than from its middle.
  for (uint32_t p = 0; p < pointCount; ++p) {
    while (nextSegment(p) != kNone && inCount[p] == 0) walk(p);
  }
  for (uint32_t s = 0; s < segCount; ++s) {
    if (segmentAlive[s]) walk(segments[s].from);
  }
  if (chainStarts.empty()) return;

  uint32_t chainCount = static_cast<uint32_t>(chainStarts.size());
  chainStarts.push_back(static_cast<uint32_t>(chainPoints.size()));
  chainUsed.assign(chainCount, 0);
  for (uint32_t c = 0; c < chainCount; ++c) {
    if (chainUsed[c]) continue;
    chainUsed[c] = 1;
    uint32_t current = c;
    uint32_t first = chainPoints[chainStarts[c]];
    for (;;) {
      for (uint32_t k = chainStarts[current]; k < chainStarts[current + 1]; ++k) {
        if (k > chainStarts[current] || current == c || chainPoints[k] != loopPoints.back()) {
          loopPoints.push_back(chainPoints[k]);
        }
      }
      const glm::vec3& end = capPositions[loopPoints.back()];
      float closeDist = glm::distance(end, capPositions[first]);
      uint32_t best = kNone;
      float bestDist = closeDist;
      for (uint32_t o = 0; o < chainCount; ++o) {
        if (chainUsed[o]) continue;
        float d = glm::distance(end, capPositions[chainPoints[chainStarts[o]]]);
        if (d < bestDist) {
          bestDist = d;
          best = o;
        }
      }
      if (best == kNone) break;
      chainUsed[best] = 1;
      current = best;
    }
    if (loopPoints.back() == first && loopPoints.size() > loopStarts.back() + 1) {
      loopPoints.pop_back();
    }
    if (loopPoints.size() - loopStarts.back() < 3) {
      loopPoints.resize(loopStarts.back());
      continue;
    }
    loopStarts.push_back(static_cast<uint32_t>(loopPoints.size()));
  }
}

void Slicer::Impl::EmitCap() {
  BuildLoops();
  if (loopStarts.size() < 2) return;

  // Plane basis with u x v = n: counter-clockwise in (u, v) is counter-clockwise seen from +n,
  // the lower cap's outside.
  glm::dvec3 n = normalD;
  glm::dvec3 axis = std::abs(n.x) < 0.57   ? glm::dvec3(1, 0, 0)
                    : std::abs(n.y) < 0.57 ? glm::dvec3(0, 1, 0)
                                           : glm::dvec3(0, 0, 1);
  glm::dvec3 u = glm::normalize(glm::cross(axis, n));
  glm::dvec3 v = glm::cross(n, u);
  glm::dvec3 origin = glm::dvec3(boundsMin + boundsMax) * 0.5;
  origin -= n * (glm::dot(n, origin) - offsetD);
  cap2d.resize(capPositions.size());
  for (size_t i = 0; i < capPositions.size(); ++i) {
    glm::dvec3 d = glm::dvec3(capPositions[i]) - origin;
    cap2d[i] = glm::dvec2(glm::dot(d, u), glm::dot(d, v));
  }

  capTriangles.clear();
  triangulator.Triangulate(cap2d, loopPoints, loopStarts, capTriangles);

  // Cap vertices go to both halves in the same order: the k-th is capLowerBase + k below and
  // capUpperBase + k above. Planar uvs: one texture repeat across the mesh's largest size.
  glm::vec3 size = boundsMax - boundsMin;
  double uvScale = std::max({size.x, size.y, size.z, 1e-30f});
  capLowerBase = static_cast<uint32_t>(lower->positions.size());
  capUpperBase = static_cast<uint32_t>(upper->positions.size());
  // Number the cap points in order of first use, then write every array in one go.
  capVertex.assign(capPositions.size(), kNone);
  capOrder.clear();
  const size_t capIndexCount = capTriangles.size() - capTriangles.size() % 3;
  for (size_t t = 0; t < capIndexCount; ++t) {
    uint32_t p = capTriangles[t];
    if (capVertex[p] == kNone) {
      capVertex[p] = static_cast<uint32_t>(capOrder.size());
      capOrder.push_back(p);
    }
  }
  const size_t count = capOrder.size();
  lower->positions.resize(capLowerBase + count);
  upper->positions.resize(capUpperBase + count);
  lower->uvs.resize(capLowerBase + count);
  upper->uvs.resize(capUpperBase + count);
  if (hasNormals) {
    lower->normals.resize(capLowerBase + count, normal);
    upper->normals.resize(capUpperBase + count, -normal);
  }
  glm::vec3* lp = lower->positions.data() + capLowerBase;
  glm::vec3* up = upper->positions.data() + capUpperBase;
  glm::vec2* lu = lower->uvs.data() + capLowerBase;
  glm::vec2* uu = upper->uvs.data() + capUpperBase;
  Bounds capBounds = kEmptyBounds;
  for (size_t k = 0; k < count; ++k) {
    uint32_t p = capOrder[k];
    lp[k] = up[k] = capPositions[p];
    Grow(capBounds, capPositions[p]);
    glm::vec2 uv(static_cast<float>(cap2d[p].x / uvScale + 0.5),
                 static_cast<float>(cap2d[p].y / uvScale + 0.5));
    lu[k] = uu[k] = uv;
  }
  if (count > 0) {
    for (Bounds* b : {&lowerBounds, &upperBounds}) {
      Grow(*b, capBounds.min);
      Grow(*b, capBounds.max);
    }
  }
  std::vector<uint32_t>& lowerCap = lower->subMeshes.back().indices;
  std::vector<uint32_t>& upperCap = upper->subMeshes.back().indices;
  lowerCap.resize(capIndexCount);
  upperCap.resize(capIndexCount);
  uint32_t* li = lowerCap.data();
  uint32_t* ui = upperCap.data();
  for (size_t t = 0; t < capIndexCount; t += 3) {
    uint32_t a = capVertex[capTriangles[t]], b = capVertex[capTriangles[t + 1]],
             c = capVertex[capTriangles[t + 2]];
    li[t] = capLowerBase + a;
    li[t + 1] = capLowerBase + b;
    li[t + 2] = capLowerBase + c;
    ui[t] = capUpperBase + a;
    ui[t + 1] = capUpperBase + c;
    ui[t + 2] = capUpperBase + b;
  }
}

namespace {

void LogRefusal(const Mesh& mesh, const char* why) {
  LogWarn("slicing: cannot split mesh '" + mesh.name + "': " + why);
}

bool Finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

void NameHalf(Mesh& half, const std::string& sourceName, const char* suffix) {
  half.name.assign(sourceName);
  half.name.append(suffix);
}

}  // namespace

bool Slicer::Impl::Run(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
                       SplitHalves& out) {
  src = &source;
  lower = &out.lower;
  upper = &out.upper;
  // The vertex arrays keep their old contents until the copy below resizes them: shrinking
  // a warm array costs nothing, clearing it first would make the resize zero-fill it again.
  // Every way out before that empties both halves.
  auto refuse = [&out]() {
    ClearMesh(out.lower);
    ClearMesh(out.upper);
    return false;
  };
  out.side = PlaneSide::None;
  size_t subCount = source.subMeshes.size();
  FitSubMeshes(out.lower.subMeshes, subCount + 1, spareLowerSubMeshes);
  FitSubMeshes(out.upper.subMeshes, subCount + 1, spareUpperSubMeshes);

  const size_t vertexCount = source.positions.size();
  if (vertexCount == 0 || source.TriangleCount() == 0) return refuse();
  if (vertexCount > kIndexMask) {
    LogRefusal(source, "too many vertices");
    return refuse();
  }
  if (!Finite(localToWorld) || !Finite(worldPlane.point) || !Finite(worldPlane.normal)) {
    LogRefusal(source, "pose or plane is not finite");
    return refuse();
  }
  if (!LocalPlane(localToWorld, worldPlane)) {
    LogRefusal(source, "zero plane normal or a pose that flattens the mesh");
    return refuse();
  }
  hasNormals = source.normals.size() == vertexCount;
  hasUvs = source.uvs.size() == vertexCount;

  // Distances, and the bounds that scale the on-plane tolerance.
  dist.resize(vertexCount);
  code.resize(vertexCount);
  lowerMap.resize(vertexCount);
  upperMap.resize(vertexCount);
  firstCut.resize(vertexCount);
  const glm::vec3* positions = source.positions.data();
  float* dists = dist.data();
  const float nx = normal.x, ny = normal.y, nz = normal.z, off = offset;
  for (size_t i = 0; i < vertexCount; ++i) {
    const glm::vec3& p = positions[i];
    dists[i] = nx * p.x + ny * p.y + nz * p.z - off;
  }
  const Bounds all = PositionBounds(positions, vertexCount);
  const glm::vec3 mn = all.min, mx = all.max;
  // A NaN slips past the comparisons above; the count below looks for it in the distances.
  if (!Finite(mn) || !Finite(mx)) {
    LogRefusal(source, "a vertex position is not finite");
    return refuse();
  }
  boundsMin = mn;
  boundsMax = mx;
  glm::vec3 extent = glm::max(glm::abs(mn), glm::abs(mx));
  const float eps = kOnPlaneTolerance * std::max({extent.x, extent.y, extent.z});

  // Count each side first, so the halves are sized once and a miss copies nothing.
  uint32_t below = 0, above = 0, notFinite = 0;
  for (size_t i = 0; i < vertexCount; ++i) {
    below += dists[i] < -eps;
    above += dists[i] > eps;
    notFinite += !(std::fabs(dists[i]) <= FLT_MAX);
  }
  if (notFinite != 0) {
    LogRefusal(source, "a vertex position is not finite");
    return refuse();
  }
  if (below == 0 || above == 0) {
    out.side = below == 0 && above > 0 ? PlaneSide::Above : PlaneSide::Below;
    return refuse();
  }

  for (Mesh* half : {&out.lower, &out.upper}) {
    half->joints.clear();
    half->weights.clear();
    half->subMeshes.back().indices.clear();  // the cap, filled last
  }
  // Copy each strictly-sided vertex to its half. Vertices on the plane are copied on first
  // use, so a half never holds a vertex none of its triangles uses.
  const glm::vec3* normalsIn = hasNormals ? source.normals.data() : nullptr;
  const glm::vec2* uvsIn = hasUvs ? source.uvs.data() : nullptr;
  out.lower.positions.resize(below);
  out.upper.positions.resize(above);
  out.lower.normals.resize(hasNormals ? below : 0);
  out.upper.normals.resize(hasNormals ? above : 0);
  out.lower.uvs.resize(below);
  out.upper.uvs.resize(above);
  {
    glm::vec3* lp = out.lower.positions.data();
    glm::vec3* up = out.upper.positions.data();
    glm::vec3* ln = out.lower.normals.data();
    glm::vec3* un = out.upper.normals.data();
    glm::vec2* lu = out.lower.uvs.data();
    glm::vec2* uu = out.upper.uvs.data();
    uint32_t* codes = code.data();
    uint32_t* cutHeads = firstCut.data();
    uint32_t* lmap = lowerMap.data();
    uint32_t* umap = upperMap.data();
    // One loop per attribute set, so the per-vertex body carries no tests of its own.
    auto copy = [&](auto withNormals, auto withUvs) {
      uint32_t nl = 0, nu = 0;
      for (size_t i = 0; i < vertexCount; ++i) {
        const float d = dists[i];
        if (d < -eps) {
          codes[i] = nl;
          cutHeads[i] = kNone;
          lp[nl] = positions[i];
          if constexpr (withNormals) ln[nl] = normalsIn[i];
          lu[nl] = withUvs ? uvsIn[i] : glm::vec2(0.0f);
          ++nl;
        } else if (d > eps) {
          codes[i] = kAboveTag | nu;
          up[nu] = positions[i];
          if constexpr (withNormals) un[nu] = normalsIn[i];
          uu[nu] = withUvs ? uvsIn[i] : glm::vec2(0.0f);
          ++nu;
        } else {
          codes[i] = kOnPlaneTag;
          lmap[i] = kNone;
          umap[i] = kNone;
        }
      }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (normalsIn && uvsIn)
      copy(Yes{}, Yes{});
    else if (normalsIn)
      copy(Yes{}, No{});
    else if (uvsIn)
      copy(No{}, Yes{});
    else
      copy(No{}, No{});
    // Over the packed halves rather than vertex by vertex above: this way it vectorises.
    lowerBounds = PositionBounds(lp, below);
    upperBounds = PositionBounds(up, above);
  }

  capPoints.Reset();
  cuts.clear();
  capPositions.clear();
  segments.clear();
  lowerBase = below;
  upperBase = above;
  lowerAdded.clear();
  upperAdded.clear();
  // The triangle pass writes through plain pointers into scratch buffers big enough for any
  // outcome (a crossing triangle gives a half at most two), then each half copies its part:
  // cheaper than a counting pass over the triangles, and nothing to zero-fill.
  size_t lowerTriangles = 0, upperTriangles = 0;
  const uint32_t* codes = code.data();
  const uint32_t n = static_cast<uint32_t>(vertexCount);
  for (size_t k = 0; k < subCount; ++k) {
    const std::vector<uint32_t>& indices = source.subMeshes[k].indices;
    const size_t usable = indices.size() - indices.size() % 3;
    if (lowerScratch.size() < 2 * usable) lowerScratch.resize(2 * usable);
    if (upperScratch.size() < 2 * usable) upperScratch.resize(2 * usable);
    uint32_t* lo = lowerScratch.data();
    uint32_t* hi = upperScratch.data();
    const uint32_t* in = indices.data();
    const uint32_t* end = in + usable;
    for (; in != end; in += 3) {
      const uint32_t v[3] = {in[0], in[1], in[2]};
      if ((v[0] >= n) | (v[1] >= n) | (v[2] >= n)) {
        ClearMesh(out.lower);
        ClearMesh(out.upper);
        LogRefusal(source, "an index is out of range");
        return false;
      }
      const uint32_t c0 = codes[v[0]], c1 = codes[v[1]], c2 = codes[v[2]];
      if ((c0 | c1 | c2) < kOnPlaneTag) {  // all three below: the codes are the indices
        lo[0] = c0;
        lo[1] = c1;
        lo[2] = c2;
        lo += 3;
      } else if ((c0 & c1 & c2) >= kAboveTag) {  // all three above
        hi[0] = c0 & kIndexMask;
        hi[1] = c1 & kIndexMask;
        hi[2] = c2 & kIndexMask;
        hi += 3;
      } else {
        Outputs o = SplitTriangle(in, lo, hi);
        lo = o.lower;
        hi = o.upper;
      }
    }
    std::vector<uint32_t>& lowerIdx = out.lower.subMeshes[k].indices;
    std::vector<uint32_t>& upperIdx = out.upper.subMeshes[k].indices;
    lowerIdx.assign(lowerScratch.data(), lo);
    upperIdx.assign(upperScratch.data(), hi);
    lowerTriangles += lowerIdx.size();
    upperTriangles += upperIdx.size();
  }
  if (lowerTriangles == 0 || upperTriangles == 0) {
    // Only stray vertices reached the other side.
    ClearMesh(out.lower);
    ClearMesh(out.upper);
    out.side = lowerTriangles == 0 ? PlaneSide::Above : PlaneSide::Below;
    return false;
  }

  WriteAddedVertices();
  capLowerBase = static_cast<uint32_t>(out.lower.positions.size());
  capUpperBase = static_cast<uint32_t>(out.upper.positions.size());
  EmitCap();

  if (!hasNormals) {
    // Smooth body normals from the halves' own faces; the cap keeps its flat one (zero-area
    // cap triangles would leave some of its vertices without).
    out.lower.RecalculateNormals();
    out.upper.RecalculateNormals();
    std::fill(out.lower.normals.begin() + capLowerBase, out.lower.normals.end(), normal);
    std::fill(out.upper.normals.begin() + capUpperBase, out.upper.normals.end(), -normal);
  }
  out.lower.bounds = lowerBounds;
  out.upper.bounds = upperBounds;
  NameHalf(out.lower, source.name, " (lower)");
  NameHalf(out.upper, source.name, " (upper)");
  out.lower.MarkChanged();
  out.upper.MarkChanged();
  out.side = PlaneSide::Crossing;
  return true;
}

std::vector<MaterialPtr> HalfMaterials(std::span<const MaterialPtr> sourceMaterials,
                                       size_t sourceSubMeshCount, const MaterialPtr& cutMaterial) {
  std::vector<MaterialPtr> out;
  out.reserve(sourceSubMeshCount + 1);
  for (size_t i = 0; i < sourceSubMeshCount; ++i) {
    if (i < sourceMaterials.size()) {
      out.push_back(sourceMaterials[i]);
    } else {
      out.push_back(sourceMaterials.empty() ? cutMaterial : sourceMaterials.back());
    }
  }
  out.push_back(cutMaterial);
  return out;
}

}  // namespace engine::slicing
