#pragma once
// Private to the physics module: the Bullet objects behind the components. Not installed in
// any public header.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"

namespace engine::physics::detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeBt(const glm::vec3& p, const glm::quat& r) {
  return btTransform(ToBt(r), ToBt(p));
}

// userIndex of a Bullet collision object says what its userPointer is.
constexpr int kOwnColliderTag = 1;
constexpr int kBodyTag = 2;

enum class Motion { Static, Kinematic, Dynamic };

/// What a collider's shape was built from; a difference means a rebuild.
struct ShapeParams {
  Collider::Shape shape = Collider::Shape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  float radius = 0.0f;
  float height = 0.0f;
  int direction = 0;
  const Mesh* mesh = nullptr;
  uint64_t meshVersion = 0;
  bool convex = false;
  bool operator==(const ShapeParams&) const = default;
};

struct BodyRec;
struct JointRec;

struct ColliderRec {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  uint64_t serial = 0;
  uint64_t id = 0;            // new at every entry into the world; contact pairs key on it
  size_t index = 0;           // slot in Impl::colliders
  BodyRec* body = nullptr;    // attached body; null = static
  bool inCompound = false;    // a child of body->compound (else it has its own object)
  bool trigger = false;       // as built
  bool hullFallback = false;  // concave mesh forced convex on a dynamic body
  bool warned = false;
  bool builtValid = false;   // `built`/`builtScale`/`trigger` describe the current shape
  bool fieldsDirty = false;  // listed in Impl::dirtyColliders: a setter or a new attachment

  ShapeParams built;
  glm::vec3 builtScale{1.0f};
  uint64_t scaleSeen = 0;  // TransformEpoch() when builtScale was last found current
  uint64_t poseSeen = 0;   // TransformEpoch() when the own object's pose was last synced
  uint64_t visit = 0;      // the query sync that last took it
  std::unique_ptr<btCollisionShape> shape;          // null when the collider has no usable shape
  btTransform offset = btTransform::getIdentity();  // collider object frame -> shape frame

  // Hull cache, from the mesh as it was at `hullMesh`/`hullVersion` (centred, unscaled).
  const Mesh* hullMesh = nullptr;
  uint64_t hullVersion = 0;
  std::vector<btVector3> hullPoints;
  glm::vec3 hullCentre{0.0f};
  MeshPtr meshHold;  // keeps the mesh the shape was built from alive (its address is the key)
  // Triangle mesh storage for a concave shape (scale baked in).
  std::vector<btScalar> triVerts;
  std::vector<int> triIndices;
  std::unique_ptr<btTriangleIndexVertexArray> triArray;

  // Own collision object (static colliders, triggers, concave meshes).
  std::unique_ptr<btRigidBody> own;
  bool ownInWorld = false;
  bool ownKinematic = false;  // follows a body (moves with velocity) rather than static
  int layer = 0;
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  // Compound child: the collider object's pose relative to the body object when built.
  glm::vec3 relPos{0.0f};
  glm::quat relRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  Ref<Rigidbody> ref;
  size_t index = 0;
  uint64_t id = 0;  // entry order into the world
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> members;                   // every attached collider, in attach order
  std::vector<ColliderRec*> children;                  // compound child i = children[i]
  btTransform principal = btTransform::getIdentity();  // object frame -> centre-of-mass frame
  bool inWorld = false;
  bool shapeDirty = true;  // members or their shapes changed: rebuild before use
  bool created = false;    // `body` exists and has been placed once
  bool rescaled = false;   // its hull took a new scale since the last step
  uint64_t poseSeen = 0;   // TransformEpoch() when the pose and the members were last synced
  uint64_t visit = 0;      // the query sync that last took it
  const Transform* parentSeen = nullptr;

  // Applied settings.
  bool kinematic = false;
  bool gravity = true;
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  float sleepThreshold = -1.0f;  // not yet pushed
  int layer = 0;
  bool interpolate = false;

  // Pose last written to (dynamic) or read from (kinematic) the transform.
  glm::vec3 shownPos{0.0f};
  glm::quat shownRot{1.0f, 0.0f, 0.0f, 0.0f};
  // Interpolation: poses before and after the last step.
  glm::vec3 prevPos{0.0f}, currPos{0.0f};
  glm::quat prevRot{1.0f, 0.0f, 0.0f, 0.0f}, currRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool movedLastStep = false;
  glm::vec3 preStepVelocity{0.0f};
  int depth = 0;
  std::vector<JointRec*> joints;  // joints that hold this body, own or connected

  Motion GetMotion() const { return kinematic ? Motion::Kinematic : Motion::Dynamic; }
};

/// What a joint's constraint was built from; a difference means a rebuild.
struct JointParams {
  Joint::Kind kind = Joint::Kind::Fixed;
  glm::vec3 anchor{0.0f}, axis{0.0f}, secondaryAxis{0.0f}, scale{1.0f};
  glm::vec2 limitsA{0.0f}, limitsB{0.0f}, limitsC{0.0f};
  bool useLimits = false;
  bool enableCollision = false;
  const Rigidbody* restFor = nullptr;
  bool operator==(const JointParams&) const = default;
};

struct JointRec {
  Joint* joint = nullptr;
  Ref<Joint> ref;
  size_t index = 0;
  BodyRec* own = nullptr;        // the body on the joint's object
  BodyRec* connected = nullptr;  // the connected body's record
  std::unique_ptr<btTypedConstraint> constraint;
  bool inWorld = false;
  bool warned = false;
  JointParams built;
  btTransform principalOwn = btTransform::getIdentity();
  btTransform principalConnected = btTransform::getIdentity();
};

/// The components' private fields, for this module's sources.
struct Access {
  static ColliderRec*& Rec(Collider& c) { return c.rec_; }
  static PhysicsWorld*& World(Collider& c) { return c.world_; }
  static BodyRec*& Rec(Rigidbody& b) { return b.rec_; }
  static PhysicsWorld*& World(Rigidbody& b) { return b.world_; }
  static Ref<MeshFilter>& Filter(MeshCollider& m) { return m.filter_; }
  static JointRec*& Rec(Joint& j) { return j.rec_; }
  static PhysicsWorld*& World(Joint& j) { return j.world_; }
  static const Rigidbody*& RestFor(Joint& j) { return j.restFor_; }
  static glm::vec3& RestPos(Joint& j) { return j.restPos_; }
  static glm::quat& RestRot(Joint& j) { return j.restRot_; }
  static PhysicsWorld::Impl& Impl(PhysicsWorld& w) { return *w.impl_; }
};

}  // namespace engine::physics::detail
