#include "platform/slicing/internal/triangle_pass.h"

#include <cmath>

namespace engine::slicing::detail {

TrianglePass::Outcome TrianglePass::Run(const Mesh& source, VertexClassifier& sides,
                                        SplitHalves& out) {
  src_ = &source;
  sides_ = &sides;
  capPoints_.Reset();
  cuts_.clear();
  capPositions.clear();
  segments.clear();
  lowerBase_ = sides.below;
  upperBase_ = sides.above;
  lowerAdded_.clear();
  upperAdded_.clear();
  // The triangle pass writes through plain pointers into scratch buffers big enough for any
  // outcome (a crossing triangle gives a half at most two), then each half copies its part:
  // cheaper than a counting pass over the triangles, and nothing to zero-fill.
  size_t lowerTriangles = 0, upperTriangles = 0;
  const uint32_t* codes = sides.code.data();
  const uint32_t n = static_cast<uint32_t>(source.positions.size());
  const size_t subCount = source.subMeshes.size();
  for (size_t k = 0; k < subCount; ++k) {
    const std::vector<uint32_t>& indices = source.subMeshes[k].indices;
    const size_t usable = indices.size() - indices.size() % 3;
    if (lowerScratch_.size() < 2 * usable) lowerScratch_.resize(2 * usable);
    if (upperScratch_.size() < 2 * usable) upperScratch_.resize(2 * usable);
    uint32_t* lo = lowerScratch_.data();
    uint32_t* hi = upperScratch_.data();
    const uint32_t* in = indices.data();
    const uint32_t* end = in + usable;
    for (; in != end; in += 3) {
      const uint32_t v[3] = {in[0], in[1], in[2]};
      if ((v[0] >= n) | (v[1] >= n) | (v[2] >= n)) {
        LogRefusal(source, "an index is out of range");
        return Outcome::Refused;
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
    lowerIdx.assign(lowerScratch_.data(), lo);
    upperIdx.assign(upperScratch_.data(), hi);
    lowerTriangles += lowerIdx.size();
    upperTriangles += upperIdx.size();
  }
  // Only stray vertices reached the other side.
  if (lowerTriangles == 0) return Outcome::AllAbove;
  if (upperTriangles == 0) return Outcome::AllBelow;
  WriteAddedVertices(out.lower, out.upper);
  return Outcome::Crossing;
}

uint32_t TrianglePass::LowerIndex(uint32_t v) {
  if (sides_->code[v] < kOnPlaneTag) return sides_->code[v];
  uint32_t& i = sides_->lowerMap[v];
  if (i == kNone) {
    i = lowerBase_ + static_cast<uint32_t>(lowerAdded_.size());
    lowerAdded_.push_back(v);
  }
  return i;
}

uint32_t TrianglePass::UpperIndex(uint32_t v) {
  if (sides_->code[v] >= kAboveTag) return sides_->code[v] & kIndexMask;
  uint32_t& i = sides_->upperMap[v];
  if (i == kNone) {
    i = upperBase_ + static_cast<uint32_t>(upperAdded_.size());
    upperAdded_.push_back(v);
  }
  return i;
}

uint32_t TrianglePass::CapPoint(const glm::vec3& p) {
  bool inserted;
  uint32_t& id = capPoints_.Find(PositionKey(p), inserted);
  if (inserted) {
    id = static_cast<uint32_t>(capPositions.size());
    capPositions.push_back(p);
  }
  return id;
}

// One body vertex per cut source edge, so both triangles beside the edge share it. Only its
// slot is taken here; WriteAddedVertices works out the point for all cuts_ at once.
uint32_t TrianglePass::CutEdge(uint32_t lo, uint32_t hi) {
  // A vertex has a handful of edges, so its list is short.
  for (uint32_t c = sides_->firstCut[lo]; c != kNone; c = cuts_[c].next) {
    if (cuts_[c].above == hi) return c;
  }
  const uint32_t c = static_cast<uint32_t>(cuts_.size());
  Cut cut;
  cut.below = lo;
  cut.above = hi;
  cut.next = sides_->firstCut[lo];
  sides_->firstCut[lo] = c;
  cut.lower = lowerBase_ + static_cast<uint32_t>(lowerAdded_.size());
  cut.upper = upperBase_ + static_cast<uint32_t>(upperAdded_.size());
  cut.cap = kNone;
  lowerAdded_.push_back(kCutRef | c);
  upperAdded_.push_back(kCutRef | c);
  cuts_.push_back(cut);
  return c;
}

// The point is computed from the lower end whatever the edge's direction, so duplicated source
// vertices (uv seams) give bit-identical cut positions and the cap welds across them. Done in
// one pass after the triangles, so the divisions and square roots of one cut overlap the next.
void TrianglePass::WriteAddedVertices(Mesh& lower, Mesh& upper) {
  const size_t cutCount = cuts_.size();
  const bool hasNormals = sides_->hasNormals, hasUvs = sides_->hasUvs;
  cutPositions_.resize(cutCount);
  cutNormals_.resize(hasNormals ? cutCount : 0);
  cutUvs_.resize(cutCount);
  // Plain pointers and locals: the outputs are floats, so through members the compiler would
  // reload the inputs and the bounds after every store.
  const glm::vec3* positions = src_->positions.data();
  const glm::vec3* normalsIn = hasNormals ? src_->normals.data() : nullptr;
  const glm::vec2* uvsIn = hasUvs ? src_->uvs.data() : nullptr;
  const float* dist = sides_->dist.data();
  const Cut* cuts = cuts_.data();
  glm::vec3* cutPositions = cutPositions_.data();
  glm::vec3* cutNormals = cutNormals_.data();
  glm::vec2* cutUvs = cutUvs_.data();
  for (size_t c = 0; c < cutCount; ++c) {
    const uint32_t lo = cuts[c].below, hi = cuts[c].above;
    const float dl = dist[lo], dh = dist[hi];
    const float t = dl / (dl - dh);
    const glm::vec3 pl = positions[lo];
    cutPositions[c] = pl + (positions[hi] - pl) * t;
    if (normalsIn) {
      glm::vec3 n = glm::mix(normalsIn[lo], normalsIn[hi], t);
      float len = glm::length(n);
      cutNormals[c] = len > 0.0f ? n / len : normalsIn[lo];
    }
    cutUvs[c] = uvsIn ? glm::mix(uvsIn[lo], uvsIn[hi], t) : glm::vec2(0.0f);
  }
  for (size_t c = 0; c < cutCount; ++c) cuts_[c].cap = CapPoint(cutPositions[c]);

  auto fill = [&](Mesh& half, uint32_t base, const std::vector<uint32_t>& added, Bounds& bounds) {
    const size_t size = base + added.size();
    half.positions.resize(size);
    half.normals.resize(hasNormals ? size : 0);
    half.uvs.resize(size);
    glm::vec3* hp = half.positions.data() + base;
    glm::vec3* hn = hasNormals ? half.normals.data() + base : nullptr;
    glm::vec2* hu = half.uvs.data() + base;
    const uint32_t* refs = added.data();
    const size_t count = added.size();
    Bounds grown = bounds;
    for (size_t k = 0; k < count; ++k) {
      const uint32_t ref = refs[k];
      glm::vec3 p;
      if (ref & kCutRef) {
        const uint32_t c = ref & ~kCutRef;
        p = cutPositions[c];
        if (hn) hn[k] = cutNormals[c];
        hu[k] = cutUvs[c];
      } else {
        p = positions[ref];
        if (hn) hn[k] = normalsIn[ref];
        hu[k] = uvsIn ? uvsIn[ref] : glm::vec2(0.0f);
      }
      hp[k] = p;
      Grow(grown, p);
    }
    bounds = grown;
  };
  fill(lower, lowerBase_, lowerAdded_, sides_->lowerBounds);
  fill(upper, upperBase_, upperAdded_, sides_->upperBounds);

  for (Segment& seg : segments) {
    for (uint32_t* end : {&seg.from, &seg.to}) {
      *end = (*end & kCutRef) ? cuts_[*end & ~kCutRef].cap : CapPoint(positions[*end]);
    }
  }
}

// `from -> to` is an edge of a lower-half triangle lying in the plane; the cap needs the
// reverse edge to close against it.
void TrianglePass::AddOnPlaneEdge(uint32_t from, uint32_t to) { segments.push_back({to, from}); }

TrianglePass::Outputs TrianglePass::SplitTriangle(const uint32_t* triangle, uint32_t* lowerOut,
                                                  uint32_t* upperOut) {
  const uint32_t v[3] = {triangle[0], triangle[1], triangle[2]};
  const uint32_t* codes = sides_->code.data();
  const uint32_t code[3] = {codes[v[0]], codes[v[1]], codes[v[2]]};
  const int side[3] = {SideOf(code[0]), SideOf(code[1]), SideOf(code[2])};
  const bool anyBelow = (side[0] < 0) | (side[1] < 0) | (side[2] < 0);
  const bool anyAbove = (side[0] > 0) | (side[1] > 0) | (side[2] > 0);
  // A vertex's index in a half: its code when strictly on that side, else its on-plane slot.
  auto lowerIndex = [&](int k) { return side[k] < 0 ? code[k] : LowerIndex(v[k]); };
  auto upperIndex = [&](int k) { return side[k] > 0 ? code[k] & kIndexMask : UpperIndex(v[k]); };
  if (!anyAbove) {
    if (!anyBelow) {
      // Lying in the plane: it closes the half its front faces away from; a face towards +n
      // is the top of the body below it. Zero-area ones go below.
      const glm::vec3& a = src_->positions[v[0]];
      glm::vec3 faceNormal = glm::cross(src_->positions[v[1]] - a, src_->positions[v[2]] - a);
      if (glm::dot(faceNormal, sides_->plane.normal) < 0.0f) {
        *upperOut++ = UpperIndex(v[0]);
        *upperOut++ = UpperIndex(v[1]);
        *upperOut++ = UpperIndex(v[2]);
        return {lowerOut, upperOut};
      }
    }
    for (int k = 0; k < 3; ++k) *lowerOut++ = lowerIndex(k);
    if (side[0] == 0 && side[1] == 0) AddOnPlaneEdge(v[0], v[1]);
    if (side[1] == 0 && side[2] == 0) AddOnPlaneEdge(v[1], v[2]);
    if (side[2] == 0 && side[0] == 0) AddOnPlaneEdge(v[2], v[0]);
    return {lowerOut, upperOut};
  }
  if (!anyBelow) {
    for (int k = 0; k < 3; ++k) *upperOut++ = upperIndex(k);
    return {lowerOut, upperOut};
  }

  // Crossing: clip into a lower and an upper polygon of 3 or 4 corners each. Corners and cuts
  // are taken in the order of the triangle's edges, which numbers the halves' added vertices.
  uint32_t low[4], up[4];
  uint32_t lowCap[4];  // per lower corner: its cap reference when on the plane, else kNone
  int nl = 0, nu = 0;
  for (int k = 0; k < 3; ++k) {
    const int next = k == 2 ? 0 : k + 1;
    const int sa = side[k], sb = side[next];
    if (sa <= 0) {
      lowCap[nl] = sa == 0 ? v[k] : kNone;
      low[nl++] = lowerIndex(k);
    }
    if (sa >= 0) up[nu++] = upperIndex(k);
    if (sa * sb < 0) {
      const uint32_t c = CutEdge(sa < 0 ? v[k] : v[next], sa < 0 ? v[next] : v[k]);
      lowCap[nl] = kCutRef | c;
      low[nl++] = cuts_[c].lower;
      up[nu++] = cuts_[c].upper;
    }
  }
  for (int k = 1; k + 1 < nl; ++k) {
    lowerOut[0] = low[0];
    lowerOut[1] = low[k];
    lowerOut[2] = low[k + 1];
    lowerOut += 3;
  }
  for (int k = 1; k + 1 < nu; ++k) {
    upperOut[0] = up[0];
    upperOut[1] = up[k];
    upperOut[2] = up[k + 1];
    upperOut += 3;
  }
  // The lower polygon has exactly one edge in the plane. Segment ends name a cut or a source
  // vertex until WriteAddedVertices welds them.
  for (int k = 0; k < nl; ++k) {
    const int next = k + 1 == nl ? 0 : k + 1;
    if (lowCap[k] != kNone && lowCap[next] != kNone) {
      segments.push_back({lowCap[next], lowCap[k]});
      break;
    }
  }
  return {lowerOut, upperOut};
}

}  // namespace engine::slicing::detail
