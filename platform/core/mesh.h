#pragma once
// CPU-side triangle mesh shared by the renderer, the slicer, the animator and physics.
// Vertex attributes are parallel arrays; normals, uvs and the skin arrays are either empty
// or as long as `positions`. Triangles are grouped in sub-meshes, one per material slot.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/mesh_ptr.h"

namespace engine {

/// One material slot: a triangle list of indices into the vertex arrays.
struct SubMesh {
  std::vector<uint32_t> indices;  // 3 per triangle, counter-clockwise seen from outside
};

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  /// Skinning: up to four joints per vertex, indices into the skin's joint list.
  std::vector<glm::uvec4> joints;
  std::vector<glm::vec4> weights;
  std::vector<SubMesh> subMeshes;
  Bounds bounds;
  /// Bumped by every change that the GPU copy must follow.
  uint64_t version = 0;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const {
    size_t n = 0;
    for (const SubMesh& s : subMeshes) n += s.indices.size() / 3;
    return n;
  }
  bool IsSkinned() const { return !joints.empty() && joints.size() == positions.size(); }

  void RecalculateBounds() {
    if (positions.empty()) {
      bounds = {};
      return;
    }
    bounds.min = bounds.max = positions[0];
    for (const glm::vec3& p : positions) {
      bounds.min = glm::min(bounds.min, p);
      bounds.max = glm::max(bounds.max, p);
    }
  }
  /// Smooth normals from the triangle fans around each vertex (area weighted).
  void RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (const SubMesh& s : subMeshes) {
      for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
      }
    }
    for (glm::vec3& n : normals) {
      float len = glm::length(n);
      n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
  }
  void MarkChanged() { ++version; }
};

}  // namespace engine
