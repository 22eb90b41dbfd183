#include "platform/render/internal/gl_mesh_cache.h"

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

GpuMesh* GlMeshCache::Upload(const MeshPtr& mesh, RenderStats& stats) {
  GpuMesh& g = meshes_[mesh.get()];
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
  size_t n = m.positions.size();
  std::vector<float> interleaved(n * 8, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    float* v = &interleaved[i * 8];
    std::memcpy(v, &m.positions[i], 12);
    if (i < m.normals.size()) std::memcpy(v + 3, &m.normals[i], 12);
    if (i < m.uvs.size()) std::memcpy(v + 6, &m.uvs[i], 8);
  }
  std::vector<uint32_t> indices;
  g.ranges.clear();
  for (const SubMesh& s : m.subMeshes) {
    g.ranges.push_back({uint32_t(indices.size()), uint32_t(s.indices.size())});
    for (uint32_t idx : s.indices) indices.push_back(idx < n ? idx : 0);
  }
  g.vertexCount = GLsizei(n);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * 4), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, (void*)12);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, (void*)24);
  g.skinned = m.IsSkinned() && m.weights.size() == n;
  if (g.skinned) {
    if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
    std::vector<uint8_t> skin(n * 32);
    for (size_t i = 0; i < n; ++i) {
      std::memcpy(&skin[i * 32], &m.joints[i], 16);
      std::memcpy(&skin[i * 32 + 16], &m.weights[i], 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size()), skin.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, 32, (void*)0);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 32, (void*)16);
  } else {
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(4);
  }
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
  if (subMesh < g.ranges.size()) {
    glm::uvec2 r = g.ranges[subMesh];
    glDrawElements(GL_TRIANGLES, GLsizei(r.y), GL_UNSIGNED_INT, (void*)(uintptr_t(r.x) * 4));
    return int(r.y / 3);
  }
  glDrawArrays(GL_TRIANGLES, 0, g.vertexCount);
  return int(g.vertexCount / 3);
}

}  // namespace engine::render::detail
