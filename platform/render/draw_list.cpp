/*
 * Turns a world into the draw lists of one frame: opaque and transparent items, shadow casters,
 * lines, particles and the mixed post-processing settings. CollectScene tests bounds against the
 * camera's and the light's frustum, taking static batches first, then the mesh renderers they
 * don't hold, then skinned meshes. AddItems splits what survives into draw items, and sorting
 * comes last. Items point to the meshes, materials and property blocks of their sources instead of
 * copying them, so the lists must be used before those are changed or destroyed.
 */
#include "platform/render/internal/draw_list.h"

#include <algorithm>

#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/internal/static_batches.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer_overrides.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine::render::detail {

// A point is inside the clip volume when -w <= x <= w, and likewise for y and z. The left half, x
// + w >= 0, is the dot product of the point with row 3 + row 0, so sums and differences of rows
// give six planes whose normals point inwards. GLM stores columns, hence the gathering of rows
// first.
Frustum Frustum::FromMatrix(const glm::mat4& m) {
  Frustum f;
  glm::vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  f.planes[0] = row[3] + row[0];
  f.planes[1] = row[3] - row[0];
  f.planes[2] = row[3] + row[1];
  f.planes[3] = row[3] - row[1];
  f.planes[4] = row[3] + row[2];
  f.planes[5] = row[3] - row[2];
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

// A box is rejected when even its furthest corner lies behind one plane. The test errs towards
// keeping: a large box near a frustum corner can pass while being outside.
bool Frustum::Intersects(const glm::vec3& lo, const glm::vec3& hi) const {
  for (const glm::vec4& p : planes) {
    // The box corner furthest along the plane normal.
    glm::vec3 v(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) return false;
  }
  return true;
}

// Gives the axis-aligned box around the transformed box, without visiting its eight corners. Half
// extents of 1 turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x. The matrix must be
// affine, as w is dropped.
void TransformBounds(const Bounds& local, const glm::mat4& m, glm::vec3& outMin,
                     glm::vec3& outMax) {
  glm::vec3 center = glm::vec3(m * glm::vec4(local.Center(), 1.0f));
  glm::vec3 e = local.Extents();
  glm::vec3 extent = glm::abs(glm::vec3(m[0])) * e.x + glm::abs(glm::vec3(m[1])) * e.y +
                     glm::abs(glm::vec3(m[2])) * e.z;
  outMin = center - extent;
  outMax = center + extent;
}

// The scratch list is left out because CollectScene empties it after each use.
void FrameScene::Clear() {
  opaque.clear();
  transparent.clear();
  casters.clear();
  lines.clear();
  particles.clear();
  post = PostSettings{};
  visible = culled = 0;
}

// The static gives one address for the whole run, so draw items may keep a pointer to it and
// sorting by material groups its users together.
const Material& DefaultMaterial() {
  static const Material material = [] {
    Material m;
    m.name = "default";
    m.baseColor = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    return m;
  }();
  return material;
}

// Makes the same choice as Camera::Main, but in the world passed in rather than the running one.
Camera* FindMainCamera(const World& world) {
  Camera* first = nullptr;
  for (Camera* c : world.FindAll<Camera>()) {
    if (!c->Enabled()) continue;
    if (c->GetObject().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

Light* FindLight(const World& world) {
  for (Light* l : world.FindAll<Light>())
    if (l->Enabled()) return l;
  return nullptr;
}

namespace {

// Sub-meshes whose materials differ only in colour and shading are drawn at once: the
// slot colours go to the shader, which picks them by each vertex's sub-mesh.
bool OneDraw(const Mesh& mesh, const std::vector<MaterialPtr>& materials) {
  const size_t slots = mesh.subMeshes.size();
  if (slots < 2 || slots > kMaxSlots || materials.empty()) return false;
  const Material* first = materials[0] ? materials[0].get() : &DefaultMaterial();
  for (size_t s = 0; s < slots; ++s) {
    // The last material serves any sub-meshes beyond the list: with 3 sub-meshes and 2 materials,
    // sub-mesh 2 uses materials[1].
    const Material* m = materials[std::min(s, materials.size() - 1)].get();
    if (!m) m = &DefaultMaterial();
    if (m->blend != BlendMode::Opaque || m->texture != first->texture) return false;
  }
  return true;
}

// Adds either one item for the whole mesh or one per non-empty sub-mesh. The combined item leaves
// its colours unset and carries the material list and property block, from which they are resolved
// later; separate items get their final colours here. All items of a mesh share one depth.
void AddItems(const MeshPtr& mesh, const std::vector<MaterialPtr>& materials,
              const MaterialPropertyBlock* block, const glm::mat4& model, float depth,
              const SkinnedMeshRenderer* skin, bool receiveShadows, std::vector<DrawItem>& opaque,
              std::vector<DrawItem>& transparent) {
  if (OneDraw(*mesh, materials)) {
    DrawItem item;
    item.mesh = &mesh;
    item.material = materials[0] ? materials[0].get() : &DefaultMaterial();
    item.skin = skin;
    item.model = model;
    item.depth = depth;
    item.subMesh = kAllSubMeshes;
    item.slots = &materials;
    item.block = block;
    item.receiveShadows = receiveShadows;
    opaque.push_back(item);
    return;
  }
  // A mesh without a sub-mesh list still yields one item, with sub-mesh 0.
  size_t slots = std::max<size_t>(1, mesh->subMeshes.size());
  for (size_t s = 0; s < slots; ++s) {
    if (s < mesh->subMeshes.size() && mesh->subMeshes[s].indices.empty()) continue;
    const Material* mat = nullptr;
    if (!materials.empty()) mat = materials[std::min(s, materials.size() - 1)].get();
    if (!mat) mat = &DefaultMaterial();
    DrawItem item;
    item.mesh = &mesh;
    item.material = mat;
    item.skin = skin;
    item.model = model;
    // The block overrides the colour but not the blend mode, so an alpha below 1 here does not
    // move an opaque material to the transparent list.
    item.baseColor = block && block->HasBaseColor() ? block->BaseColor() : mat->baseColor;
    item.emission = block && block->HasEmission() ? glm::vec3(block->Emission()) : mat->emission;
    item.depth = depth;
    item.subMesh = uint32_t(s);
    item.blend = mat->blend;
    item.receiveShadows = receiveShadows;
    (item.blend == BlendMode::Opaque ? opaque : transparent).push_back(item);
  }
}

}  // namespace

// Refills `out` from scratch. A null light matrix means no casters are gathered, and null batches
// mean that every mesh renderer is handled on its own.
void CollectScene(const World& world, const glm::mat4& viewProjection, const glm::mat4& view,
                  const glm::mat4* lightViewProjection, FrameScene& out,
                  const StaticBatches* batches) {
  out.Clear();
  Frustum frustum = Frustum::FromMatrix(viewProjection);
  Frustum lightBox;
  if (lightViewProjection) lightBox = Frustum::FromMatrix(*lightViewProjection);
  // The view looks down -z, so the dot product with this row is negated below to make depth grow
  // with distance in front of the camera.
  glm::vec4 viewRow(view[0][2], view[1][2], view[2][2], view[3][2]);  // view-space z of a point

  // Batches built for another world would draw that world's geometry here.
  if (batches && batches->BuiltFor() != &world) batches = nullptr;
  if (batches) {
    for (const StaticBatch& b : batches->Batches()) {
      const bool castsInto =
          lightViewProjection && b.castShadows && lightBox.Intersects(b.boundsMin, b.boundsMax);
      const bool inView = frustum.Intersects(b.boundsMin, b.boundsMax);
      if (!inView && !castsInto) {
        // Counts the renderers merged into the batch, so the totals compare with those of
        // unbatched ones. A batch that only casts a shadow into view still counts as culled.
        out.culled += b.members;
        continue;
      }
      float depth = -glm::dot(viewRow, glm::vec4((b.boundsMin + b.boundsMax) * 0.5f, 1.0f));
      if (castsInto) {
        // The identity matrix fits because batch geometry is already in world space, like the
        // bounds tested above.
        AddItems(b.mesh, b.materials, nullptr, glm::mat4(1.0f), depth, nullptr, true, out.casters,
                 out.scratch);
        out.scratch.clear();
      }
      if (inView) {
        out.visible += b.members;
        AddItems(b.mesh, b.materials, nullptr, glm::mat4(1.0f), depth, nullptr, b.receiveShadows,
                 out.opaque, out.transparent);
      } else {
        out.culled += b.members;
      }
    }
  }

  for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
    if (!r->Enabled() || (batches && batches->Holds(r))) continue;
    auto* filter = r->GetObject().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->positions.empty()) continue;
    const MeshPtr& mesh = filter->mesh;
    glm::mat4 model = r->GetTransform().LocalToWorld();
    glm::vec3 lo, hi;
    TransformBounds(mesh->bounds, model, lo, hi);
    bool castsInto = false;
    if (lightViewProjection && r->castShadows && lightBox.Intersects(lo, hi)) castsInto = true;
    bool inView = frustum.Intersects(lo, hi);
    if (!inView && !castsInto) {
      ++out.culled;
      continue;
    }
    float depth = -glm::dot(viewRow, glm::vec4((lo + hi) * 0.5f, 1.0f));
    // Null stands for "no overrides", which lets AddItems go straight to the material's colours.
    const MaterialPropertyBlock* block =
        r->PropertyBlock().IsEmpty() ? nullptr : &r->PropertyBlock();
    if (castsInto) {
      AddItems(mesh, r->materials, nullptr, model, depth, nullptr, true, out.casters, out.scratch);
      out.scratch.clear();  // only opaque surfaces cast shadows
    }
    if (inView) {
      ++out.visible;
      AddItems(mesh, r->materials, block, model, depth, nullptr, r->receiveShadows, out.opaque,
               out.transparent);
    } else {
      ++out.culled;
    }
  }

  for (SkinnedMeshRenderer* r : world.FindAll<SkinnedMeshRenderer>()) {
    if (!r->Enabled() || !r->sharedMesh || r->sharedMesh->positions.empty()) continue;
    glm::mat4 model = r->GetTransform().LocalToWorld();
    // Poses stray from the bind-pose box, so skinned meshes are always drawn.
    glm::vec3 lo, hi;
    // The box serves here for the sorting depth alone, not for culling.
    TransformBounds(r->sharedMesh->bounds, model, lo, hi);
    float depth = -glm::dot(viewRow, glm::vec4((lo + hi) * 0.5f, 1.0f));
    ++out.visible;
    if (lightViewProjection) {
      AddItems(r->sharedMesh, r->materials, nullptr, model, depth, r, true, out.casters,
               out.scratch);
      out.scratch.clear();
    }
    AddItems(r->sharedMesh, r->materials, FindPropertyBlock(*r), model, depth, r, true, out.opaque,
             out.transparent);
  }

  // Unskinned items come first, then equal materials and meshes sit side by side, which lets
  // neighbours share state or a batch. Within such a group the nearest goes first, so the depth
  // test can discard hidden pixels. Materials and meshes compare by address, so their order may
  // differ between runs.
  std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if ((a.skin != nullptr) != (b.skin != nullptr)) return a.skin == nullptr;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    return a.depth < b.depth;
  });
  std::sort(out.casters.begin(), out.casters.end(), [](const DrawItem& a, const DrawItem& b) {
    if ((a.skin != nullptr) != (b.skin != nullptr)) return a.skin == nullptr;
    return a.mesh->get() < b.mesh->get();
  });
  // Blending needs the furthest surface drawn first. The stable sort keeps sub-meshes of one
  // object, which have equal depth, in their mesh order.
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

  for (LineRenderer* l : world.FindAll<LineRenderer>())
    if (l->Enabled() && l->PositionCount() >= 2) out.lines.push_back(l);
  for (ParticleSystem* p : world.FindAll<ParticleSystem>())
    if (p->Enabled() && p->IsAlive()) out.particles.push_back(p);
  // Volumes are applied in turn, each pulling the result towards its own values by its weight, so
  // order matters. From a vignette of 0.2, a volume of 0.6 at weight 0.5 gives 0.4; a following
  // volume at weight 1 replaces that entirely.
  for (PostProcessVolume* v : world.FindAll<PostProcessVolume>()) {
    if (!v->Enabled()) continue;
    float w = std::clamp(v->weight, 0.0f, 1.0f);
    if (w <= 0.0f) continue;
    PostSettings& s = out.post;
    s.vignette += (std::clamp(v->vignetteIntensity, 0.0f, 1.0f) - s.vignette) * w;
    s.saturation += (std::max(0.0f, v->saturation) - s.saturation) * w;
    s.contrast += (std::max(0.0f, v->contrast) - s.contrast) * w;
    s.tint += (glm::vec3(v->tint) - s.tint) * w;
  }
}

}  // namespace engine::render::detail
