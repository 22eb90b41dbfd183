/*
 * Converts between Euler angles, quaternions and look directions, and keeps a tree of local poses
 * whose world poses are worked out on demand. Setters store a value relative to the parent and
 * mark the subtree stale; reading a world value runs RefreshWorld, which first brings stale
 * ancestors up to date. A stale transform's descendants must be stale too, because marking stops
 * at the first one already stale.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  // Inverse of Ry * Rx * Rz: read x from the matrix's (1,2) term, then y and z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  float sx = -m[2][1];
  // Rounding can leave a value such as 1.0000001, for which asin returns NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // Brings each angle into [0, 360): -90 becomes 270. The second test catches a tiny negative such
  // as -0.000001, where adding 360 rounds to exactly 360.0f and must become 0.
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0.0f) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
  float len = glm::length(forwardIn);
  if (len < 1e-8f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forwardIn / len;
  // This operand order gives a proper rotation: up +y and forward +z make right +x.
  glm::vec3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: any right vector will do.
    r = glm::cross(glm::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

glm::mat4 Transform::LocalMatrix() const {
  // T * R * S written out: the rotation's columns scaled, the position last; the same values
  // as multiplying the three matrices, without two 4x4 products.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  return glm::mat4(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                   glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
}

void Transform::SetWatch(TransformWatch* watch) {
  if (watch_) {
    auto& list = watch_->changed;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  watch_ = watch;
  // MarkWorldDirty lists a transform only as it goes from valid to stale, so one already stale has
  // to be listed here or the new watcher would miss it.
  if (watch_ && worldDirty_) watch_->changed.push_back(this);
}

void Transform::RefreshWorld() const {
  if (parent_) {
    if (parent_->worldDirty_) parent_->RefreshWorld();
    const WorldPose& p = parent_->world_;
    world_.matrix = p.matrix * LocalMatrix();
    world_.rotation = p.rotation * localRotation_;
    world_.lossyScale = p.lossyScale * localScale_;
  } else {
    world_.matrix = LocalMatrix();
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  worldDirty_ = false;
}

void Transform::SetPosition(const glm::vec3& p) {
  // With an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as (2, 0, 0).
  localPosition_ = parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p;
  Touch();
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : glm::normalize(q);
  Touch();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  if (glm::length(dir) < 1e-8f) return;
  SetRotation(LookRotation(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before unlinking, as these depend on the old parent chain.
  glm::vec3 pos = Position();
  glm::quat rot = Rotation();
  glm::vec3 scale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // Written without Touch: SetRotation has just left this transform stale, and only the parent
    // was refreshed since. A world scale of 2 under a parent of 4 becomes 0.5; a zero parent axis
    // can't be divided by, so the world value is stored as it is.
    localScale_ =
        glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                  ps.z != 0 ? scale.z / ps.z : scale.z);
  }
  owner_.OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.name == head) {
      if (slash == std::string_view::npos) return c;
      // Siblings may share a name: for "Arm/Hand", a first Arm without a Hand doesn't end the
      // search.
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so a transform counts as a child of itself.
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
