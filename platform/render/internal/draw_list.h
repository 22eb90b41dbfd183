#pragma once
// Internal to the renderer (and its benchmark): what one frame draws, gathered from a world and
// culled against the view, with no GL involved.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/material.h"
#include "platform/core/mesh.h"
#include "platform/render/post_process_volume.h"

namespace engine {

class MaterialPropertyBlock;
class World;
class Camera;
class Light;
class Component;
class LineRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;

namespace render::detail {

class StaticBatches;

struct Frustum {
  glm::vec4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
  static Frustum FromMatrix(const glm::mat4& viewProjection);
  bool Intersects(const glm::vec3& boxMin, const glm::vec3& boxMax) const;
};

/// World-space box around a local box under a matrix.
void TransformBounds(const Bounds& local, const glm::mat4& m, glm::vec3& outMin, glm::vec3& outMax);

/// The sub-mesh index that draws every sub-mesh of a mesh in one call.
inline constexpr uint32_t kAllSubMeshes = UINT32_MAX;
/// Sub-meshes one draw can colour apart (the mesh shader's slot arrays).
inline constexpr size_t kMaxSlots = 8;

struct DrawItem {                 // one sub-mesh of one renderer
  const MeshPtr* mesh = nullptr;  // the renderer's or the filter's pointer, valid this frame
  const Material* material = nullptr;
  const SkinnedMeshRenderer* skin = nullptr;  // set for skinned meshes
  glm::mat4 model{1.0f};
  glm::vec4 baseColor{1.0f};
  glm::vec3 emission{0.0f};
  float depth = 0.0f;    // distance along the view axis, for sorting
  uint32_t subMesh = 0;  // kAllSubMeshes: every sub-mesh in one draw, each with its slot's colours
  // With kAllSubMeshes: the material of each slot (the same texture and blend in all), and
  // the renderer's property block, which overrides every slot's colours.
  const std::vector<MaterialPtr>* slots = nullptr;
  const MaterialPropertyBlock* block = nullptr;
  BlendMode blend = BlendMode::Opaque;
  bool receiveShadows = true;
};

struct FrameScene {
  std::vector<DrawItem> opaque;       // sorted for few state changes
  std::vector<DrawItem> transparent;  // transparent and additive, far to near
  std::vector<DrawItem> casters;      // opaque shadow casters inside the light's box
  std::vector<DrawItem> scratch;
  std::vector<LineRenderer*> lines;
  std::vector<ParticleSystem*> particles;
  PostSettings post;
  int visible = 0;
  int culled = 0;
  void Clear();
};

/// The material drawn where a renderer has none: a plain light grey.
const Material& DefaultMaterial();

/// The camera a world renders with: "MainCamera" first, then any active one.
Camera* FindMainCamera(const World& world);
Light* FindLight(const World& world);

/// Gathers every visible renderer of `world`. `light` may be the identity when there are no
/// shadows (then no casters are gathered). With `batches` (built for this world), their
/// members are drawn as the merged batches instead of one by one.
void CollectScene(const World& world, const glm::mat4& viewProjection, const glm::mat4& view,
                  const glm::mat4* lightViewProjection, FrameScene& out,
                  const StaticBatches* batches = nullptr);

}  // namespace render::detail
}  // namespace engine
