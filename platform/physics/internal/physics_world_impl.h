#pragma once
// Private to the physics module: the Bullet world and the bookkeeping that ties component
// records to it. Invariant: an object in the Bullet world only points at shapes that live;
// whatever invalidates a shape takes its collision object out of the world first, and the next
// sync builds it again.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/transform.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/mesh_collider.h"

namespace engine::physics::detail {

/// Lets pairs through the broadphase by the layer matrix; never two static objects, never
/// two parts of one body, never a body with a body above or below it in the hierarchy (a
/// held weapon, ragdoll bones).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// Two colliders touching after a step, with what a hook needs.
struct Touch {
  uint64_t idA = 0, idB = 0;  // record ids, idA < idB
  ColliderRec* a = nullptr;
  ColliderRec* b = nullptr;
  std::vector<ContactPoint> points;  // normals point toward a
};

}  // namespace engine::physics::detail

namespace engine::physics {

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // ---- Records, kept in step with the components' OnEnable / OnDisable.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);

  // ---- Sync: records and Bullet objects follow the components and transforms.
  void Sync();
  /// What a query needs: the records on transforms that changed since the last sync (their
  /// fields too); every record's fields are read again at the next step.
  void SyncChanged();
  /// One body's part of the sync: a rebuild when its shape or members moved, its pose.
  void SyncBody(detail::BodyRec& b);
  void Watch(Transform& t, detail::BodyRec* b, detail::ColliderRec* c);
  void Unwatch(Transform& t, detail::BodyRec* b, detail::ColliderRec* c);
  /// Just what one body needs before a method call on it acts (its shape, settings, pose).
  void PrepareBody(detail::BodyRec& b);
  /// The collider's attachment and shape, so InPhysicsWorld and AttachedRigidbody are current.
  void PrepareCollider(detail::ColliderRec& c);

  void Step(float dt);
  void Interpolate(float alpha);

  // ---- Pieces of the sync (physics_world.cpp).
  void ResolveAttachments(bool all);
  void Attach(detail::ColliderRec& c, detail::BodyRec* body);
  detail::BodyRec* FindBody(Collider& c) const;
  void UpdateColliderShape(detail::ColliderRec& c);
  /// Whether a mesh collider's fields or mesh ask for another shape than the one built.
  bool MeshFieldsChanged(detail::ColliderRec& c) const;
  /// Lists the collider for the next query's sync (its fields changed, or its shape is stale).
  void MarkFieldsDirty(detail::ColliderRec& c);
  void ForgetFieldsDirty(detail::ColliderRec& c);
  void RebuildBody(detail::BodyRec& b);
  /// A body whose one collider, a hull, took a new scale in place: its centre of mass, mass
  /// properties and bounds follow, without leaving the world.
  void RescaledBody(detail::BodyRec& b);
  /// Drops the contact points of rescaled bodies: measured on the old shape they would hold a
  /// shrunken body up.
  void ForgetRescaledContacts();
  void ApplyBodySettings(detail::BodyRec& b);
  void PushSettings(detail::BodyRec& b);
  void ApplySleepThreshold(detail::BodyRec& b);
  void SyncBodyPose(detail::BodyRec& b);
  void SyncOwnObject(detail::ColliderRec& c);
  void RemoveOwn(detail::ColliderRec& c);
  void WakeAround(const btCollisionObject& o);
  void TakeOutOfWorld(detail::BodyRec& b);
  /// Puts the body in Bullet's world when it needs to be there, takes it out when not.
  void PutInWorld(detail::BodyRec& b);
  bool NeedsWorld(const detail::BodyRec& b) const;
  void RefreshWriteOrder();
  void WriteBack();
  void ApplyLayerMatrix();

  // ---- Joints (physics_joints.cpp).
  /// Links each joint to its bodies' records and puts its constraint in the world exactly
  /// while both bodies are there and one of them is dynamic.
  void SyncJoints();
  void LinkJoint(detail::JointRec& j, detail::BodyRec* own, detail::BodyRec* connected);
  void JointOutOfWorld(detail::JointRec& j);
  void BuildConstraint(detail::JointRec& j, const detail::JointParams& params);
  void ForgetContacts(btRigidBody& a, btRigidBody& b);
  /// Some joint holds a body that is awake and simulated.
  bool JointsMoving() const;

  // ---- Contacts (physics_contacts.cpp).
  void GatherTouches(std::vector<detail::Touch>& out);
  void DispatchHooks();
  detail::ColliderRec* ColliderOf(const btCollisionObject* o, int childIndex) const;

  // Bullet, in construction order (destroyed in reverse).
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  detail::PairFilter filter;
  btEmptyShape emptyShape;  // for a body with no collider yet

  std::vector<std::unique_ptr<detail::ColliderRec>> colliders;
  std::vector<std::unique_ptr<detail::BodyRec>> bodies;
  std::unordered_map<const Object*, detail::BodyRec*> bodyByObject;
  std::vector<std::unique_ptr<detail::JointRec>> joints;
  std::vector<detail::BodyRec*> writeOrder;  // parents before children
  // The transforms of the records, watched so that a query visits only what changed.
  struct Watched {
    std::vector<detail::BodyRec*> bodies;
    std::vector<detail::ColliderRec*> colliders;
  };
  TransformWatch watch;
  std::unordered_map<const Transform*, Watched> watched;
  std::vector<Transform*> changedScratch;
  std::vector<detail::BodyRec*> bodyScratch;
  std::vector<detail::ColliderRec*> colliderScratch;
  std::vector<btCollisionObject*> candidateScratch;  // an overlap query's broadphase candidates
  std::vector<const btDbvtNode*> nodeScratch;
  // Colliders whose setters ran since the last sync. Mesh colliders are read at every query
  // instead: their mesh may change in place or come from the MeshFilter.
  std::vector<detail::ColliderRec*> dirtyColliders;
  std::vector<detail::ColliderRec*> meshColliders;
  uint64_t visit = 0;
  bool writeOrderDirty = true;
  bool attachDirty = true;
  bool anyRescaled = false;
  bool fullSyncDue = true;  // a record left or changed out of the watch's sight: sync all
  uint64_t matrixVersion = 0;
  uint64_t nextId = 1;

  // Pairs touching after the last step, sorted by (idA, idB).
  std::vector<std::pair<uint64_t, uint64_t>> touching;
  std::vector<detail::Touch> touchScratch;
  std::vector<std::pair<uint64_t, uint64_t>> keyScratch;
};

}  // namespace engine::physics

namespace engine::physics::detail {

/// Layer matrix (layers.cpp).
uint32_t LayerRow(int layer);
uint64_t LayerMatrixVersion();

/// Builds `c.shape` and `c.offset` for `params` at `scale`; false (and no shape) when the
/// collider has nothing usable. Mesh hulls are cached in the record (shape_builder.cpp).
bool BuildShape(ColliderRec& c, const ShapeParams& params, const MeshPtr& mesh,
                const glm::vec3& scale);
/// Gives a built hull a new scale in place; false (nothing changed) for any other shape or a
/// scale too small to keep a shape.
bool RescaleHull(ColliderRec& c, const glm::vec3& scale);
/// The hull points (mesh space) of a convex collider on `mesh`: a hull handed down by a cut,
/// or the mesh reduced once and kept while it lives unchanged (hull_cache.cpp).
const std::vector<btVector3>& MeshHull(const MeshPtr& mesh);
/// Hull of any point set, at most `maxPoints` of them (a subset of the exact hull's corners).
std::vector<btVector3> ReducedHull(const std::vector<glm::vec3>& points, int maxPoints);
/// The same for points that are all corners of their hull already (a clipped hull).
std::vector<btVector3> ReducedCorners(const std::vector<btVector3>& corners, int maxPoints);
constexpr int kMaxHullPoints = MeshCollider::kMaxHullPoints;
/// Margin of hull and triangle shapes: small, so that debris rests visibly on the ground.
constexpr float kHullMargin = 0.01f;

/// The point of the body's convex shapes nearest to `p` (`p` itself when inside).
glm::vec3 NearestPointOnBody(const BodyRec& b, const glm::vec3& p);

/// The mesh a MeshCollider uses (a reference: the sync asks every step, a copy costs atomics).
const MeshPtr& ResolveMesh(MeshCollider& m);
/// What the collider's fields ask for now.
ShapeParams ParamsOf(Collider& c, const Mesh* mesh, bool forceConvex);

}  // namespace engine::physics::detail
