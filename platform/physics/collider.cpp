/*
 * Ties collider components to the physics world and works out their centre and bounds in world
 * space. OnEnable adds the collider and OnDisable removes it; in between, setters only mark the
 * record dirty, and queries that need the record go through Ready, which updates it first.
 * WorldCentre and WorldBounds work from the shape fields and the transform instead, without that
 * record.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <atomic>

#include "platform/core/engine_context.h"
#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/internal/physics_world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

using physics::PhysicsWorld;
using namespace physics::detail;

namespace {

// Atomic, so colliders constructed on different threads still get distinct numbers.
std::atomic<uint64_t> gNextSerial{1};

// The record with its attachment and shape brought up to date, or null outside the world.
ColliderRec* Ready(const Collider& c) {
  auto& self = const_cast<Collider&>(c);
  ColliderRec* rec = Access::Rec(self);
  if (rec) Access::Impl(*Access::World(self)).PrepareCollider(*rec);
  return rec;
}

}  // namespace

Collider::Collider(Shape shape) : shape_(shape), serial_(gNextSerial++) {}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  // Outside the world there is no record to mark.
  if (rec_ && world_) Access::Impl(*world_).MarkFieldsDirty(*rec_);
}

Rigidbody* Collider::AttachedRigidbody() const {
  ColliderRec* rec = Ready(*this);
  return rec && rec->body ? rec->body->rb : nullptr;
}

bool Collider::InPhysicsWorld() const {
  ColliderRec* rec = Ready(*this);
  return rec && rec->shape;
}

glm::vec3 Collider::WorldCentre() const {
  glm::vec3 local(0.0f);
  switch (shape_) {
    case Shape::Box:
      local = static_cast<const BoxCollider&>(*this).Center();
      break;
    case Shape::Sphere:
      local = static_cast<const SphereCollider&>(*this).Center();
      break;
    case Shape::Capsule:
      local = static_cast<const CapsuleCollider&>(*this).Center();
      break;
    case Shape::Mesh:
      // Without a mesh, `local` stays zero and the result is the object's origin.
      if (const Mesh* mesh = static_cast<const MeshCollider&>(*this).ResolvedMesh())
        local = mesh->bounds.Center();
      break;
  }
  return GetTransform().TransformPoint(local);
}

Bounds Collider::WorldBounds() const {
  Bounds local;
  switch (shape_) {
    case Shape::Box: {
      const auto& box = static_cast<const BoxCollider&>(*this);
      local = {box.Center() - box.Size() * 0.5f, box.Center() + box.Size() * 0.5f};
      break;
    }
    case Shape::Sphere: {
      // Scaled by the largest axis, so the box is made in world units around the centre.
      const auto& sphere = static_cast<const SphereCollider&>(*this);
      // The absolute value keeps the radius positive under mirroring: radius 0.5 with scale (1,
      // -3, 2) gives 1.5.
      const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
      const float r = sphere.Radius() * std::max({scale.x, scale.y, scale.z});
      const glm::vec3 centre = WorldCentre();
      return {centre - glm::vec3(r), centre + glm::vec3(r)};
    }
    case Shape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(*this);
      glm::vec3 half(capsule.Radius());
      // An out-of-range direction would index past the vector; 5 is treated as 2, the z axis.
      const int axis = std::clamp(capsule.Direction(), 0, 2);
      // Height includes the caps: height 2 and radius 0.5 give a half length of 1, while height
      // 0.6 gives 0.3 and is raised to 0.5, a sphere.
      half[axis] = std::max(capsule.Radius(), capsule.Height() * 0.5f);
      local = {capsule.Center() - half, capsule.Center() + half};
      break;
    }
    case Shape::Mesh:
      if (const Mesh* mesh = static_cast<const MeshCollider&>(*this).ResolvedMesh())
        local = mesh->bounds;
      break;
  }
  const glm::mat4 m = GetTransform().LocalToWorld();
  Bounds out;
  // Each bit of `corner` picks min or max on one axis: 5 (binary 101) is max x, min y, max z.
  // Corner 0 seeds the box, so the initial value of `out` has no influence.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? local.max.x : local.min.x,
                      (corner & 2) ? local.max.y : local.min.y,
                      (corner & 4) ? local.max.z : local.min.z);
    const glm::vec3 w(m * glm::vec4(p, 1.0f));
    out.min = corner == 0 ? w : glm::min(out.min, w);
    out.max = corner == 0 ? w : glm::max(out.max, w);
  }
  return out;
}

void Collider::OnEnable() {
  world_ = &Context().Get<PhysicsWorld>();
  Access::Impl(*world_).AddCollider(*this);
}

void Collider::OnDisable() {
  // Removal goes through `world_`, so the pointer is cleared only afterwards.
  if (world_ && rec_) Access::Impl(*world_).RemoveCollider(*this);
  world_ = nullptr;
}

const Mesh* MeshCollider::ResolvedMesh() const {
  return ResolveMesh(const_cast<MeshCollider&>(*this)).get();
}

int MeshCollider::HullPointCount() const {
  ColliderRec* rec = Ready(*this);
  // A mesh collider built as non-convex reports 0, as does one without a shape.
  if (!rec || !rec->shape || !rec->built.convex) return 0;
  return static_cast<int>(rec->hullPoints.size());
}

}  // namespace engine
