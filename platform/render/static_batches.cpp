/*
 * Merges opaque mesh renderers that stay put into one world-space mesh per material and pair of
 * shadow flags. Build picks the members and records a snapshot of each; Merge makes the batches
 * from those snapshots. Check compares the snapshots with the live renderers, drops members that
 * changed and merges the rest again. A dropped renderer doesn't come back until the next Build.
 */
#include "platform/render/internal/static_batches.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace engine::render::detail {
namespace {

// Asks about the object and then each ancestor, since a moving parent carries its children along.
bool Steady(const Object& object, const std::function<bool(const Object&)>& mayMove) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (mayMove(t->GetObject())) return false;
  return true;
}

// Returns a pointer into the MeshFilter, so callers must copy the MeshPtr to keep it. Null covers
// a missing filter, a missing mesh and a mesh without vertices.
const MeshPtr* MeshOf(const MeshRenderer& r) {
  auto* filter = r.GetObject().GetComponent<MeshFilter>();
  if (!filter || !filter->mesh || filter->mesh->positions.empty()) return nullptr;
  return &filter->mesh;
}

bool AllOpaque(const std::vector<MaterialPtr>& materials) {
  // A renderer without materials draws the default one, which the batches do not hold.
  if (materials.empty()) return false;
  return std::all_of(materials.begin(), materials.end(),
                     [](const MaterialPtr& m) { return m && m->blend == BlendMode::Opaque; });
}

}  // namespace

void StaticBatches::Clear() {
  world_ = nullptr;
  members_.clear();
  held_.clear();
  batches_.clear();
}

void StaticBatches::Build(const World& world, const std::function<bool(const Object&)>& mayMove) {
  Clear();
  world_ = &world;
  for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
    // A renderer with a property block is left out because a merged mesh shares one material and
    // can't carry a single member's overrides.
    if (!r->IsActiveAndEnabled() || !r->PropertyBlock().IsEmpty() || !AllOpaque(r->materials))
      continue;
    const MeshPtr* mesh = MeshOf(*r);
    if (!mesh || !Steady(r->GetObject(), mayMove)) continue;
    Member m;
    m.renderer = r;
    // The raw pointer serves as the key in held_, while the handle beside it lets StillSame notice
    // a destroyed renderer.
    m.raw = r;
    m.mesh = *mesh;
    m.version = (*mesh)->version;
    m.model = r->GetTransform().LocalToWorld();
    m.materials = r->materials;
    m.castShadows = r->castShadows;
    m.receiveShadows = r->receiveShadows;
    members_.push_back(std::move(m));
  }
  Merge();
}

// Checks again what Build required, apart from asking mayMove, and compares the rest with the
// snapshot. The matrix comparison is exact, so the slightest movement takes the member out. The
// mesh version catches edits made in place, where the pointer stays the same.
bool StaticBatches::StillSame(const Member& m) const {
  const MeshRenderer* r = m.renderer.Get();
  if (!r || r->IsDestroying() || !r->IsActiveAndEnabled()) return false;
  const MeshPtr* mesh = MeshOf(*r);
  if (!mesh || *mesh != m.mesh || (*mesh)->version != m.version) return false;
  return r->materials == m.materials && r->castShadows == m.castShadows &&
         r->receiveShadows == m.receiveShadows && r->PropertyBlock().IsEmpty() &&
         r->GetTransform().LocalToWorld() == m.model;
}

int StaticBatches::Check() {
  if (members_.empty()) return 0;
  const size_t before = members_.size();
  std::erase_if(members_, [this](const Member& m) { return !StillSame(m); });
  const int dropped = int(before - members_.size());
  // Merging rebuilds all the batches, so it runs only when a member has gone.
  if (dropped > 0) Merge();
  return dropped;
}

void StaticBatches::Merge() {
  held_.clear();
  batches_.clear();
  // One batch per material and shadow flags, in the order the materials first appear.
  using Key = std::tuple<const Material*, bool, bool>;
  std::map<Key, size_t> index;
  std::vector<Mesh> meshes;
  for (const Member& m : members_) {
    held_.insert(m.raw);
    const Mesh& src = *m.mesh;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.model)));
    const size_t slots = std::max<size_t>(1, src.subMeshes.size());
    for (size_t s = 0; s < slots; ++s) {
      const bool whole = src.subMeshes.empty();
      if (!whole && src.subMeshes[s].indices.empty()) continue;
      // The last material repeats for extra sub-meshes. The subtraction can't wrap below zero,
      // because AllOpaque refuses renderers with an empty material list.
      const MaterialPtr& material = m.materials[std::min(s, m.materials.size() - 1)];
      Key key{material.get(), m.castShadows, m.receiveShadows};
      // A new key gets the index its batch is about to take. The two vectors batches_ and meshes
      // grow together below, so this index fits both.
      auto [it, added] = index.try_emplace(key, batches_.size());
      if (added) {
        StaticBatch b;
        b.materials = {material};
        b.castShadows = m.castShadows;
        b.receiveShadows = m.receiveShadows;
        batches_.push_back(std::move(b));
        meshes.emplace_back().subMeshes.resize(1);
      }
      // These references are taken after the vectors have grown, since growth may move the
      // elements.
      StaticBatch& batch = batches_[it->second];
      Mesh& out = meshes[it->second];
      ++batch.members;
      // Only the vertices this sub-mesh uses, so a many-slot mesh is not copied per slot.
      std::vector<uint32_t> remap(src.positions.size(), UINT32_MAX);
      std::vector<uint32_t>& indices = out.subMeshes[0].indices;
      auto vertex = [&](uint32_t i) {
        if (i >= src.positions.size()) i = 0;  // as the GPU copy treats a stray index
        // UINT32_MAX marks a vertex not copied yet. For the first member of a batch, the source
        // indices 7, 9, 7 copy two vertices and emit 0, 1, 0; later members continue from the
        // vertices already there.
        if (remap[i] == UINT32_MAX) {
          remap[i] = uint32_t(out.positions.size());
          out.positions.push_back(glm::vec3(m.model * glm::vec4(src.positions[i], 1.0f)));
          out.normals.push_back(i < src.normals.size() ? normalMatrix * src.normals[i]
                                                       : glm::vec3(0.0f));
          out.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : glm::vec2(0.0f));
        }
        indices.push_back(remap[i]);
      };
      if (whole) {
        // Without sub-meshes the vertices are taken in order as triangles, and an incomplete last
        // one is cut off: 8 vertices give 6 indices.
        const uint32_t count = uint32_t(src.positions.size() / 3 * 3);
        for (uint32_t i = 0; i < count; ++i) vertex(i);
      } else {
        for (uint32_t i : src.subMeshes[s].indices) vertex(i);
      }
    }
  }
  for (size_t i = 0; i < batches_.size(); ++i) {
    Mesh& mesh = meshes[i];
    mesh.name = "static batch: " + batches_[i].materials[0]->name;
    mesh.RecalculateBounds();
    batches_[i].boundsMin = mesh.bounds.min;
    batches_[i].boundsMax = mesh.bounds.max;
    // The mesh is moved out here, so its name and bounds have to be finished and read before this
    // line.
    batches_[i].mesh = std::make_shared<Mesh>(std::move(mesh));
  }
}

}  // namespace engine::render::detail
