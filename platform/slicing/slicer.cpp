#include "platform/slicing/slicer.h"

#include <algorithm>

#include "platform/slicing/internal/cap_emitter.h"
#include "platform/slicing/internal/loop_builder.h"
#include "platform/slicing/internal/split_common.h"
#include "platform/slicing/internal/triangle_pass.h"
#include "platform/slicing/internal/vertex_classifier.h"

namespace engine::slicing {

using detail::CapEmitter;
using detail::LoopBuilder;
using detail::TrianglePass;
using detail::VertexClassifier;

// A split runs four stages, each with its own working buffers kept between calls:
// classify and copy the vertices, split the triangles, chain the cap loops, emit the cap.
struct Slicer::Impl {
  bool Run(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
           SplitHalves& out);

  VertexClassifier sides;
  TrianglePass triangles;
  LoopBuilder loops;
  CapEmitter cap;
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

namespace {

// Every way out without a cut empties both halves. The vertex arrays are not cleared up front:
// shrinking a warm array costs nothing, clearing it first would make the resize zero-fill it.
bool Miss(SplitHalves& out, PlaneSide side) {
  detail::ClearMesh(out.lower);
  detail::ClearMesh(out.upper);
  out.side = side;
  return false;
}

void FinishHalf(Mesh& half, const std::string& sourceName, const char* suffix,
                const Bounds& bounds) {
  half.bounds = bounds;
  half.name.assign(sourceName);
  half.name.append(suffix);
  half.MarkChanged();
}

}  // namespace

bool Slicer::Impl::Run(const Mesh& source, const glm::mat4& localToWorld, const Plane& worldPlane,
                       SplitHalves& out) {
  out.side = PlaneSide::None;
  const size_t subCount = source.subMeshes.size();
  detail::FitSubMeshes(out.lower.subMeshes, subCount + 1, spareLowerSubMeshes);
  detail::FitSubMeshes(out.upper.subMeshes, subCount + 1, spareUpperSubMeshes);

  switch (sides.Run(source, localToWorld, worldPlane, out)) {
    case VertexClassifier::Outcome::Refused:
      return Miss(out, PlaneSide::None);
    case VertexClassifier::Outcome::AllBelow:
      return Miss(out, PlaneSide::Below);
    case VertexClassifier::Outcome::AllAbove:
      return Miss(out, PlaneSide::Above);
    case VertexClassifier::Outcome::Crossing:
      break;
  }
  switch (triangles.Run(source, sides, out)) {
    case TrianglePass::Outcome::Refused:
      return Miss(out, PlaneSide::None);
    case TrianglePass::Outcome::AllBelow:
      return Miss(out, PlaneSide::Below);
    case TrianglePass::Outcome::AllAbove:
      return Miss(out, PlaneSide::Above);
    case TrianglePass::Outcome::Crossing:
      break;
  }
  for (Mesh* half : {&out.lower, &out.upper}) {
    half->joints.clear();
    half->weights.clear();
    half->subMeshes.back().indices.clear();  // the cap, filled last
  }
  const uint32_t capLowerBase = static_cast<uint32_t>(out.lower.positions.size());
  const uint32_t capUpperBase = static_cast<uint32_t>(out.upper.positions.size());
  loops.Build(triangles.segments, triangles.capPositions);
  cap.Emit(loops, triangles.capPositions, sides, out.lower, out.upper);

  if (!sides.hasNormals) {
    // Smooth body normals from the halves' own faces; the cap keeps its flat one (zero-area
    // cap triangles would leave some of its vertices without).
    const glm::vec3 normal = sides.plane.normal;
    out.lower.RecalculateNormals();
    out.upper.RecalculateNormals();
    std::fill(out.lower.normals.begin() + capLowerBase, out.lower.normals.end(), normal);
    std::fill(out.upper.normals.begin() + capUpperBase, out.upper.normals.end(), -normal);
  }
  FinishHalf(out.lower, source.name, " (lower)", sides.lowerBounds);
  FinishHalf(out.upper, source.name, " (upper)", sides.upperBounds);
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
