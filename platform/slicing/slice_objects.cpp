#include "platform/slicing/slice_objects.h"

#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace engine::slicing {
namespace {

// One slicer for the whole game: its buffers stay warm between cuts.
Slicer& SharedSlicer() {
  static Slicer slicer;
  return slicer;
}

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
  SplitHalves halves;
  const glm::mat4 toWorld = source.GetTransform().LocalToWorld();
  if (!SharedSlicer().Split(*filter->mesh, toWorld, {planePoint, planeNormal}, halves))
    return std::nullopt;
  SplitResult result;
  // n . (A y + t) = n . p  <=>  (A^T n) . y = n . (p - t)
  result.sourceMesh = filter->mesh;
  result.localNormal = glm::transpose(glm::mat3(toWorld)) * planeNormal;
  result.localOffset = glm::dot(planeNormal, planePoint - glm::vec3(toWorld[3]));
  result.lower = std::make_shared<Mesh>(std::move(halves.lower));
  result.upper = std::make_shared<Mesh>(std::move(halves.upper));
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
