/*
 * Poses a skinned mesh on the CPU. ComputeJointMatrices turns the bones' current world transforms
 * into matrices in this object's space, and BakeMesh blends up to four of them per vertex into a
 * plain mesh. BakeMesh works in mutable scratch arrays despite being const, so two bakes of the
 * same renderer must not run at once.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/core/mesh.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

void SkinnedMeshRenderer::ComputeJointMatrices(std::vector<glm::mat4>& out) const {
  const glm::mat4 toLocal = GetTransform().WorldToLocal();
  out.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    // A bone without an inverse bind matrix is treated as bound at the mesh origin.
    const glm::mat4 bind =
        i < inverseBindMatrices.size() ? inverseBindMatrices[i] : glm::mat4(1.0f);
    // A destroyed bone holds the mesh where it was bound rather than collapsing it.
    const Object* bone = bones[i].Get();
    out[i] = bone ? toLocal * bone->GetTransform().LocalToWorld() * bind : glm::mat4(1.0f);
  }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  if (!sharedMesh) {
    out.positions.clear();
    out.normals.clear();
    out.uvs.clear();
    out.joints.clear();
    out.weights.clear();
    out.subMeshes.clear();
    out.RecalculateBounds();
    out.MarkChanged();
    return;
  }
  const Mesh& src = *sharedMesh;
  const size_t n = src.positions.size();
  out.name = src.name + " (baked)";
  out.positions.resize(n);
  // Normals are kept only when there is one per vertex; otherwise the output has none.
  out.normals.resize(src.normals.size() == n ? n : 0);
  out.uvs = src.uvs;
  out.subMeshes = src.subMeshes;
  out.joints.clear();
  out.weights.clear();

  if (!src.IsSkinned() || bones.empty()) {
    std::copy(src.positions.begin(), src.positions.end(), out.positions.begin());
    if (!out.normals.empty())
      std::copy(src.normals.begin(), src.normals.end(), out.normals.begin());
  } else {
    ComputeJointMatrices(joints_);
    normalJoints_.resize(joints_.size());
    // Normals go by the inverse transpose, so scaled bones keep them perpendicular.
    for (size_t j = 0; j < joints_.size(); ++j)
      normalJoints_[j] = glm::transpose(glm::inverse(glm::mat3(joints_[j])));
    const uint32_t count = static_cast<uint32_t>(joints_.size());
    const bool withNormals = !out.normals.empty();
    const bool weighted = src.weights.size() == n;
    for (size_t v = 0; v < n; ++v) {
      const glm::uvec4 j = src.joints[v];
      const glm::vec4 w = weighted ? src.weights[v] : glm::vec4(1, 0, 0, 0);
      glm::mat4 m(0.0f);
      glm::mat3 nm(0.0f);
      float total = 0.0f;
      for (int k = 0; k < 4; ++k) {
        // Influences that name a joint beyond the bone list are skipped, and the rescaling below
        // makes up for their share.
        if (w[k] == 0.0f || j[k] >= count) continue;
        m += joints_[j[k]] * w[k];
        if (withNormals) nm += normalJoints_[j[k]] * w[k];
        total += w[k];
      }
      // With no usable influence the vertex keeps its bind position instead of collapsing to the
      // origin.
      if (total <= 0.0f) {
        out.positions[v] = src.positions[v];
        if (withNormals) out.normals[v] = src.normals[v];
        continue;
      }
      // Weights of 0.5 and 0.3 plus a skipped 0.2 total 0.8, so the matrices are scaled by 1.25 to
      // bring the sum back to 1.
      if (total != 1.0f) {
        m *= 1.0f / total;
        nm *= 1.0f / total;
      }
      out.positions[v] = glm::vec3(m * glm::vec4(src.positions[v], 1.0f));
      if (withNormals) {
        const glm::vec3 nv = nm * src.normals[v];
        // Blending and bone scale change the length, so the normal is made unit length again; a
        // zero result falls back to the source normal.
        const float len = glm::length(nv);
        out.normals[v] = len > 0.0f ? nv / len : src.normals[v];
      }
    }
  }
  out.RecalculateBounds();
  out.MarkChanged();
}

}  // namespace engine
