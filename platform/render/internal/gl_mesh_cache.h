#pragma once
// Internal: the GPU copies of meshes, uploaded again when a mesh changes.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_api.h"

namespace engine {
struct RenderStats;
}

namespace engine::render::detail {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, skinVbo = 0, ibo = 0;
  uint64_t version = ~uint64_t(0);
  std::weak_ptr<Mesh> owner;
  std::vector<glm::uvec2> ranges;  // (first index, count) per sub-mesh
  GLsizei indexCount = 0;          // of all sub-meshes, which follow one another
  GLsizei vertexCount = 0;
  bool skinned = false;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  /// Needs the GL context current.
  ~GlMeshCache();

  /// The mesh's GPU copy, sent again when its version changed (counted in stats.meshUploads).
  GpuMesh* Upload(const MeshPtr& mesh, RenderStats& stats);
  /// Frees the GPU copies of meshes nothing holds any more.
  void Purge();

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

/// One draw of the item's sub-mesh, of every sub-mesh for kAllSubMeshes (or of all its
/// vertices when it has no such sub-mesh); returns its triangle count.
int DrawGpuMesh(const GpuMesh& mesh, size_t subMesh);

}  // namespace engine::render::detail
