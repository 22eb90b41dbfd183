#include "platform/slicing/slice_objects.h"

#include "platform/core/engine_context.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace engine::slicing {
namespace {

// One slicer per engine context: its buffers stay warm between cuts.
Slicer& SharedSlicer() { return Running().State<Slicer>(); }

// The meshes of halves, kept once their last user is gone: a split fills a spare one whose
// buffers already have a cut's size, instead of growing new ones from nothing (a dozen
// allocations and copies per half); one pool per engine context. Nothing else holds a spare, so a
// use count of one means free. The version a split bumps tells caches (GPU copies, hulls) that the
// mesh is new.
class HalfMeshPool {
 public:
  MeshPtr Take() {
    for (const MeshPtr& m : kept_)
      if (m.use_count() == 1) return m;
    auto m = std::make_shared<Mesh>();
    if (kept_.size() < kMaxKept) kept_.push_back(m);
    return m;
  }

 private:
  // Enough for the halves of a busy dash; a few MB of buffers at most.
  static constexpr size_t kMaxKept = 48;
  std::vector<MeshPtr> kept_;
};

HalfMeshPool& SharedPool() { return Running().State<HalfMeshPool>(); }

Object& BuildHalf(const std::shared_ptr<Mesh>& mesh, const SplitResult& result,
                  const Object& source, const MaterialPtr& cutMaterial, const char* suffix) {
  World& world = source.GetWorld();
  Object& half = world.CreateObject(source.name + suffix);
  const Transform& from = source.GetTransform();
  Transform& to = half.GetTransform();
  to.SetPosition(from.Position());
  to.SetRotation(from.Rotation());
  to.SetLocalScale(from.LossyScale());
  half.layer = source.layer;
  half.AddComponent<MeshFilter>()->mesh = mesh;
  auto* renderer = half.AddComponent<MeshRenderer>();
  renderer->materials =
      HalfMaterials(result.sourceMaterials, result.sourceSubMeshCount, cutMaterial);
  return half;
}

}  // namespace

std::optional<SplitResult> SplitObject(const Object& source, const glm::vec3& planePoint,
                                       const glm::vec3& planeNormal) {
  const MeshFilter* filter = source.GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return std::nullopt;
  MeshPtr lower = SharedPool().Take(), upper = SharedPool().Take();
  SplitHalves halves;
  halves.lower = std::move(*lower);
  halves.upper = std::move(*upper);
  const glm::mat4 toWorld = source.GetTransform().LocalToWorld();
  const bool cut = SharedSlicer().Split(*filter->mesh, toWorld, {planePoint, planeNormal}, halves);
  *lower = std::move(halves.lower);
  *upper = std::move(halves.upper);
  if (!cut) return std::nullopt;
  SplitResult result;
  // n . (A y + t) = n . p  <=>  (A^T n) . y = n . (p - t)
  result.sourceMesh = filter->mesh;
  result.localNormal = glm::transpose(glm::mat3(toWorld)) * planeNormal;
  result.localOffset = glm::dot(planeNormal, planePoint - glm::vec3(toWorld[3]));
  result.lower = std::move(lower);
  result.upper = std::move(upper);
  result.sourceSubMeshCount = filter->mesh->subMeshes.size();
  if (const MeshRenderer* r = source.GetComponent<MeshRenderer>())
    result.sourceMaterials = r->materials;
  return result;
}

Object& CreateLowerHull(const SplitResult& result, const Object& source,
                        const MaterialPtr& cutMaterial) {
  return BuildHalf(result.lower, result, source, cutMaterial, " (lower)");
}

Object& CreateUpperHull(const SplitResult& result, const Object& source,
                        const MaterialPtr& cutMaterial) {
  return BuildHalf(result.upper, result, source, cutMaterial, " (upper)");
}

}  // namespace engine::slicing
