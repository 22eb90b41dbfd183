/*
 * Sends a skin's joint matrices to the mesh shader as three rows each, leaving out the fourth row,
 * which is constant for an affine matrix. The program must be in use already, since glUniform4fv
 * writes to the current one.
 */
#include "platform/render/internal/gl_joint_upload.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/core/log.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine::render::detail {
namespace {

constexpr int kMaxJoints = 64;  // the mesh shader's uJointRows holds 64 x 3 rows

}  // namespace

void GlJointUpload::Upload(const SkinnedMeshRenderer& skin, const MeshProgram& program) {
  skin.ComputeJointMatrices(joints_);
  if (joints_.size() > size_t(kMaxJoints) && !warnedJoints_) {
    warnedJoints_ = true;
    LogWarn("renderer: " + skin.ToString() + " has " + std::to_string(joints_.size()) +
            " joints; only the first 64 move the mesh");
  }
  size_t count = std::min(joints_.size(), size_t(kMaxJoints));
  jointRows_.resize(std::max<size_t>(1, count) * 3);
  // A skin without joints gets one identity joint, so the upload is never empty.
  if (count == 0)
    jointRows_ = {glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0)};
  // glm indexes by column first, so this gathers row r with the translation in w. Joint 2 fills
  // rows 6 to 8.
  for (size_t i = 0; i < count; ++i)
    for (int r = 0; r < 3; ++r)
      jointRows_[i * 3 + r] =
          glm::vec4(joints_[i][0][r], joints_[i][1][r], joints_[i][2][r], joints_[i][3][r]);
  glUniform4fv(program.jointRows, GLsizei(jointRows_.size()), glm::value_ptr(jointRows_[0]));
}

}  // namespace engine::render::detail
