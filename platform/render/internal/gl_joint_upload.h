#pragma once
// Internal: a skinned renderer's joint matrices sent to a mesh program's uniform.

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/internal/gl_program.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace engine::render::detail {

class GlJointUpload {
 public:
  /// The first 64 joints, as three affine rows each; warns once when a skin has more.
  void Upload(const SkinnedMeshRenderer& skin, const MeshProgram& program);

 private:
  std::vector<glm::mat4> joints_;
  std::vector<glm::vec4> jointRows_;
  bool warnedJoints_ = false;
};

}  // namespace engine::render::detail
