#pragma once
// Position, rotation and scale of an object, relative to its parent.
//
// Conventions: +y up, +z forward, +x right (left-handed, as seen from behind an object).
// Euler angles are degrees, applied in the order z, then x, then y about the parent's axes:
// rotation = Ry * Rx * Rz. Every Euler value in the API and in content files uses this order.

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Object;

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);
/// Rotation whose +z points along `forward` and whose +y is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

namespace transform_detail {
inline uint64_t epoch = 1;
}
/// A counter that every change of a transform's local pose or parent advances. A cache of world
/// poses (the physics world's) notes it when it reads a pose; a transform whose chain changed
/// later (Transform::ChainChangedAt) must be read again.
inline uint64_t TransformEpoch() { return transform_detail::epoch; }

class Transform;

/// The watched transforms whose world pose went stale since the watcher last emptied `changed`
/// (a transform or an ancestor changed), so a cache of poses revisits only those. A transform is
/// listed when it goes stale; the watcher reads the pose of each it takes off the list.
struct TransformWatch {
  std::vector<Transform*> changed;
};

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  ~Transform() {
    if (watch_) SetWatch(nullptr);
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner_; }

  // Local values, relative to the parent.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  void SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = QuatFromEuler(degrees);
    Touch();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }

  // World values.
  glm::vec3 Position() const { return glm::vec3(LocalToWorld()[3]); }
  glm::quat Rotation() const {
    if (worldDirty_) RefreshWorld();
    return world_.rotation;
  }
  glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  /// World scale, ignoring shear from rotated non-uniform parents.
  glm::vec3 LossyScale() const {
    if (worldDirty_) RefreshWorld();
    return world_.lossyScale;
  }
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  /// Turns +z toward `target` with +y as close to `up` as it can be.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  glm::mat4 LocalMatrix() const;
  /// Cached: recomputed only after this transform or an ancestor changed.
  glm::mat4 LocalToWorld() const {
    if (worldDirty_) RefreshWorld();
    return world_.matrix;
  }
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  /// Reparents; with `keepWorld` the world pose stays as it was.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Transform* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Direct child by name, or a path such as "Arm/Hand".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();
  /// The epoch of the latest change of this transform or any of its ancestors: its world pose is
  /// what it was at every epoch from this one on.
  /// Lists this transform in `watch` whenever its world pose goes stale (now too, if it is);
  /// nullptr stops it and takes it off the old watcher's list.
  void SetWatch(TransformWatch* watch);
  uint64_t ChainChangedAt() const {
    uint64_t latest = changedAt_;
    for (const Transform* p = parent_; p; p = p->parent_) latest = std::max(latest, p->changedAt_);
    return latest;
  }

 private:
  friend class World;
  Object& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  void Touch() {
    changedAt_ = ++transform_detail::epoch;
    MarkWorldDirty();
  }
  // A dirty transform's children are all dirty too, so marking stops at the first dirty one and
  // a pose written every frame costs no more than its subtree's first change.
  void MarkWorldDirty() {
    if (worldDirty_) return;
    worldDirty_ = true;
    if (watch_) watch_->changed.push_back(this);
    for (Transform* c : children_) c->MarkWorldDirty();
  }
  void RefreshWorld() const;

  Transform* parent_ = nullptr;
  uint64_t changedAt_ = 0;
  TransformWatch* watch_ = nullptr;
  std::vector<Transform*> children_;
  // World pose from the chain of local poses, valid while !worldDirty_. 96 bytes.
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lossyScale{1.0f};
  };
  mutable WorldPose world_;
  mutable bool worldDirty_ = true;
};

}  // namespace engine
