/*
 * Keeps one GPU copy of each mesh, keyed by the mesh's address, and draws it. Upload returns the
 * cached copy while it still matches and otherwise rebuilds the vertices, indices and sub-mesh
 * ranges that DrawGpuMesh reads. The cache holds its meshes weakly, so it never keeps one alive;
 * Purge frees the copies whose mesh is gone.
 */
#include "platform/render/internal/gl_mesh_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/render/renderer.h"

namespace engine::render::detail {
namespace {

void DeleteGpuMesh(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  GLuint buffers[3] = {g.vbo, g.skinVbo, g.ibo};
  glDeleteBuffers(3, buffers);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, g] : meshes_) DeleteGpuMesh(g);
}

// The result points into meshes_, and Purge erases the entry once the mesh has died, so don't keep
// it across frames.
GpuMesh* GlMeshCache::Upload(const MeshPtr& mesh, RenderStats& stats) {
  GpuMesh& g = meshes_[mesh.get()];
  // The version catches edits to the same mesh. The owner check catches a new mesh that was
  // allocated at a dead one's address, where the key alone would match.
  if (g.vao && g.version == mesh->version && g.owner.lock() == mesh) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  ++stats.meshUploads;
  g.owner = mesh;
  g.version = mesh->version;
  const Mesh& m = *mesh;
  const size_t n = m.positions.size();
  // Each vertex carries the sub-mesh it belongs to (its material's slot); one that several
  // sub-meshes share is copied for each after the first.
  std::vector<uint32_t> source(n), slot(n, UINT32_MAX);
  for (size_t i = 0; i < n; ++i) source[i] = uint32_t(i);
  std::vector<uint32_t> indices;
  g.ranges.clear();
  std::vector<uint32_t> copyOf;
  for (size_t s = 0; s < m.subMeshes.size(); ++s) {
    // Tags stop at 7, so sub-meshes 7, 8 and later share a slot and also share vertices without
    // copies.
    const uint32_t tag = uint32_t(std::min<size_t>(s, 7));
    g.ranges.push_back({uint32_t(indices.size()), uint32_t(m.subMeshes[s].indices.size())});
    copyOf.clear();
    for (uint32_t idx : m.subMeshes[s].indices) {
      if (idx >= n) idx = 0;
      // The first sub-mesh to use a vertex claims the original. With 10 vertices, if sub-meshes 0
      // and 1 both use vertex 3, sub-mesh 0 keeps it and sub-mesh 1 gets a copy at 10, with
      // source[10] = 3.
      if (slot[idx] == UINT32_MAX) slot[idx] = tag;
      if (slot[idx] != tag) {
        // The table is filled only when a sub-mesh first needs a copy, and it is cleared for each
        // sub-mesh, so copies are reused within one sub-mesh.
        if (copyOf.empty()) copyOf.assign(n, UINT32_MAX);
        if (copyOf[idx] == UINT32_MAX) {
          copyOf[idx] = uint32_t(source.size());
          source.push_back(idx);
          slot.push_back(tag);
        }
        idx = copyOf[idx];
      }
      indices.push_back(idx);
    }
  }
  g.indexCount = GLsizei(indices.size());
  const size_t count = source.size();
  // Nine 4-byte values make the 36-byte stride: position at byte 0, normal at 12, uv at 24, slot
  // at 32. Missing normals and uvs stay zero.
  std::vector<float> interleaved(count * 9, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    float* v = &interleaved[i * 9];
    const uint32_t from = source[i];
    std::memcpy(v, &m.positions[from], 12);
    if (from < m.normals.size()) std::memcpy(v + 3, &m.normals[from], 12);
    if (from < m.uvs.size()) std::memcpy(v + 6, &m.uvs[from], 8);
    const uint32_t tag = slot[i] == UINT32_MAX ? 0 : slot[i];
    // The tag's bits are copied, not converted to float, because attribute 5 reads them back as an
    // integer.
    std::memcpy(v + 8, &tag, 4);
  }
  g.vertexCount = GLsizei(count);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * 4), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 36, (void*)12);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 36, (void*)24);
  glEnableVertexAttribArray(5);
  glVertexAttribIPointer(5, 1, GL_UNSIGNED_INT, 36, (void*)32);
  g.skinned = m.IsSkinned() && m.weights.size() == n;
  if (g.skinned) {
    if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
    std::vector<uint8_t> skin(count * 32);
    for (size_t i = 0; i < count; ++i) {
      std::memcpy(&skin[i * 32], &m.joints[source[i]], 16);
      std::memcpy(&skin[i * 32 + 16], &m.weights[source[i]], 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size()), skin.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, 32, (void*)0);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 32, (void*)16);
  } else {
    // An earlier version of this mesh may have been skinned, and its arrays would still be enabled
    // in the vertex array object.
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(4);
  }
  // The index buffer binding is stored in the vertex array object, so g.vao must still be bound
  // here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return &g;
}

void GlMeshCache::Purge() {
  // Cut debris makes and drops meshes all the time; free the GPU copies of dead ones.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      DeleteGpuMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

int DrawGpuMesh(const GpuMesh& g, size_t subMesh) {
  glBindVertexArray(g.vao);
  if (subMesh == kAllSubMeshes && !g.ranges.empty()) {
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    return int(g.indexCount / 3);
  }
  if (subMesh < g.ranges.size()) {
    glm::uvec2 r = g.ranges[subMesh];
    // r.x counts indices and the offset is in bytes: a range starting at index 36 begins at byte
    // 144.
    glDrawElements(GL_TRIANGLES, GLsizei(r.y), GL_UNSIGNED_INT, (void*)(uintptr_t(r.x) * 4));
    return int(r.y / 3);
  }
  // A mesh without sub-meshes has no indices, so its vertices are taken in order, three to a
  // triangle.
  glDrawArrays(GL_TRIANGLES, 0, g.vertexCount);
  return int(g.vertexCount / 3);
}

}  // namespace engine::render::detail
