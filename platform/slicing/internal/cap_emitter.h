#pragma once
// Last stage of a split: the loops triangulated in the plane and written to both halves as the
// cap sub-mesh, with flat normals and planar uvs. Internal to the slicer.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/slicing/internal/cap_triangulator.h"
#include "platform/slicing/internal/cap_winding.h"
#include "platform/slicing/internal/loop_builder.h"
#include "platform/slicing/internal/vertex_classifier.h"

namespace engine::slicing::detail {

class CapEmitter {
 public:
  /// Appends the cap vertices after each half's body vertices and fills the last sub-mesh of
  /// each half (lower faces +n, upper faces -n); grows the halves' bounds in `sides`.
  void Emit(const LoopBuilder& loops, std::span<const glm::vec3> points, VertexClassifier& sides,
            Mesh& lower, Mesh& upper);

 private:
  std::vector<glm::dvec2> cap2d_;
  std::vector<uint32_t> capTriangles_;
  std::vector<uint32_t> capVertex_;
  std::vector<uint32_t> capOrder_;  // cap point of each cap vertex
  CapWinding winding_;
  CapTriangulator triangulator_;
};

}  // namespace engine::slicing::detail
