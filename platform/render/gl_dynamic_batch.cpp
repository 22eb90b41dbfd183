/*
 * Merges small opaque meshes into one draw call by moving their vertices to world space on the
 * CPU. Items that pass Takes go in through Add until it returns false; Draw then uploads and draws
 * the geometry, and Clear must come before the next batch, since Draw keeps the contents. Each
 * vertex carries an index into a shared table of colour slots, which Draw itself does not upload.
 */
#include "platform/render/internal/gl_dynamic_batch.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace engine::render::detail {

GlDynamicBatch::~GlDynamicBatch() {
  // The three GL objects are created together, so this one check covers them; a batch that never
  // drew makes no GL calls.
  if (!vao_) return;
  glDeleteVertexArrays(1, &vao_);
  GLuint buffers[2] = {vbo_, ibo_};
  glDeleteBuffers(2, buffers);
}

bool GlDynamicBatch::Takes(const DrawItem& item) {
  return !item.skin && item.blend == BlendMode::Opaque &&
         (*item.mesh)->positions.size() <= kMaxVertices;
}

// The flat-shading flag travels in emission's w, so materials that differ only in shading get
// separate slots.
int GlDynamicBatch::SlotsOf(const DrawItem& item, Slot out[kMaxSlots]) {
  if (item.subMesh != kAllSubMeshes || !item.slots) {
    out[0] = {item.baseColor, glm::vec4(item.emission, item.material->flatShaded ? 1.0f : 0.0f)};
    return 1;
  }
  const std::vector<MaterialPtr>& materials = *item.slots;
  const int count = int(std::min(kMaxSlots, (*item.mesh)->subMeshes.size()));
  const MaterialPropertyBlock* b = item.block;
  for (int s = 0; s < count; ++s) {
    const Material* m = materials[std::min(size_t(s), materials.size() - 1)].get();
    if (!m) m = &DefaultMaterial();
    out[s].color = b && b->HasBaseColor() ? b->BaseColor() : m->baseColor;
    out[s].emission = glm::vec4(b && b->HasEmission() ? glm::vec3(b->Emission()) : m->emission,
                                m->flatShaded ? 1.0f : 0.0f);
  }
  return count;
}

void GlDynamicBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  slotCount_ = 0;
}

// Returns false when the colour table is full, before any geometry or the slot count has changed,
// so the same item can be added again after Draw and Clear. Without `colours` no slots are taken
// and vertices use index 0.
bool GlDynamicBatch::Add(const DrawItem& item, bool colours) {
  // The batch slot of each of the item's colour sets, shared with equal ones already in.
  Slot wanted[kMaxSlots];
  uint32_t slotOf[kMaxSlots] = {};
  const int count = colours ? SlotsOf(item, wanted) : 0;
  int used = slotCount_;
  for (int s = 0; s < count; ++s) {
    int at = 0;
    while (at < used && !(slots_[at] == wanted[s])) ++at;
    if (at == used) {
      if (used == int(kMaxSlots)) return false;
      slots_[used++] = wanted[s];
    }
    slotOf[s] = uint32_t(at);
  }
  slotCount_ = used;

  const Mesh& mesh = **item.mesh;
  const size_t n = mesh.positions.size();
  // The inverse transpose keeps normals perpendicular under uneven scale, though not at unit
  // length: a scale of 2 along x halves their x.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  auto addRange = [&](const uint32_t* first, size_t indexCount, bool listed, uint32_t slot) {
    // Reset for each range, because a vertex shared by two sub-meshes needs a copy per slot.
    remap_.assign(n, UINT32_MAX);
    for (size_t k = 0; k < indexCount; ++k) {
      uint32_t i = listed ? first[k] : uint32_t(k);
      // An index past the last vertex falls back to vertex 0.
      if (i >= n) i = 0;
      if (remap_[i] == UINT32_MAX) {
        remap_[i] = uint32_t(vertices_.size());
        Vertex v;
        v.position = glm::vec3(item.model * glm::vec4(mesh.positions[i], 1.0f));
        v.normal = i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : glm::vec3(0.0f);
        v.uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        v.slot = slot;
        vertices_.push_back(v);
      }
      indices_.push_back(remap_[i]);
    }
  };
  if (mesh.subMeshes.empty()) {
    // Without an index list, positions are taken in threes and a remainder is dropped: 8 vertices
    // give 6 indices.
    addRange(nullptr, n / 3 * 3, false, slotOf[0]);
  } else if (item.subMesh == kAllSubMeshes) {
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
      const std::vector<uint32_t>& idx = mesh.subMeshes[s].indices;
      addRange(idx.data(), idx.size(), true, slotOf[std::min(s, kMaxSlots - 1)]);
    }
  } else if (item.subMesh < mesh.subMeshes.size()) {
    const std::vector<uint32_t>& idx = mesh.subMeshes[item.subMesh].indices;
    addRange(idx.data(), idx.size(), true, slotOf[0]);
  }
  return true;
}

int GlDynamicBatch::Draw() {
  if (indices_.empty()) return 0;
  // The vertex array remembers the attribute layout and the index buffer, so this setup runs once.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(5);
    glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, sizeof(Vertex), (void*)offsetof(Vertex, slot));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  }
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state, so it has to be set again
  // before the upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * 4), indices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
  return int(indices_.size() / 3);
}

}  // namespace engine::render::detail
