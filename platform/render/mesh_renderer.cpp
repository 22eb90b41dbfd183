/*
 * Sets the first material slot and derives a mesh's world box from its local box and the object's
 * transform.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  if (materials.empty())
    materials.push_back(std::move(material));
  else
    materials[0] = std::move(material);
}

Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = GetTransform();
  auto* filter = GetObject().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return {t.Position(), t.Position()};
  const Bounds& local = filter->mesh->bounds;
  glm::mat4 m = t.LocalToWorld();
  glm::vec3 center = glm::vec3(m * glm::vec4(local.Center(), 1.0f));
  glm::vec3 e = local.Extents();
  // Absolute values of the rotation and scale columns give the half-size of the upright box around
  // the turned one: a unit cube turned 45 degrees about y gets 0.5 * 0.707 * 2, about 0.707, along
  // x and z.
  glm::mat3 abs3 =
      glm::mat3(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
  glm::vec3 extent = abs3 * e;
  return {center - extent, center + extent};
}

}  // namespace engine
