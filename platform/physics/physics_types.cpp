#include "platform/core/mesh.h"
#include "platform/core/reflection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeBuilder<Rigidbody>(
      "Rigidbody",
      "A simulated body; its shape is the colliders on its object and on children "
      "without a body of their own.")
      .Field("mass", &Rigidbody::mass, "[> 0] [kg]")
      .Field("drag", &Rigidbody::drag,
             "Linear damping: speed falls by about e^-drag per second. [>= 0]")
      .Field("angularDrag", &Rigidbody::angularDrag, "Angular damping, same model. [>= 0]")
      .Field("useGravity", &Rigidbody::useGravity, "Falls under gravity (9.81 wu/s^2 down).")
      .Field("freezeRotation", &Rigidbody::freezeRotation,
             "Contacts and forces never turn it (stays upright).")
      .Field("sleepThreshold", &Rigidbody::sleepThreshold,
             "Slower than this for 2 s (turning slower than 1.5 times it in rad/s), it sleeps "
             "until touched or moved. [>= 0] [wu/s]")
      .Field("isKinematic", &Rigidbody::isKinematic,
             "Follows its transform instead of being simulated; pushes dynamic bodies.")
      .Field("interpolation", &Rigidbody::interpolation,
             "0: the transform shows the last step; 1: a blend of the last two steps (smooth "
             "drawing).")
      .Register();
  TypeBuilder<Collider>("Collider", "Base of every collider.")
      .Field("isTrigger", &Collider::isTrigger,
             "Takes no contacts; reports OnTriggerEnter to both sides instead.")
      .Register();
  TypeBuilder<BoxCollider>("BoxCollider", "A box in the object's local space.")
      .Base<Collider>()
      .Field("center", &BoxCollider::center, "Centre in local space. [wu, local]")
      .Field("size", &BoxCollider::size, "Full edge lengths. [> 0] [wu, local]")
      .Register();
  TypeBuilder<SphereCollider>("SphereCollider",
                              "A sphere, scaled by the largest axis of the object's scale.")
      .Base<Collider>()
      .Field("center", &SphereCollider::center, "Centre in local space. [wu, local]")
      .Field("radius", &SphereCollider::radius, "[> 0] [wu, local]")
      .Register();
  TypeBuilder<CapsuleCollider>("CapsuleCollider", "A capsule along one local axis.")
      .Base<Collider>()
      .Field("center", &CapsuleCollider::center, "Centre in local space. [wu, local]")
      .Field("radius", &CapsuleCollider::radius, "[> 0] [wu, local]")
      .Field("height", &CapsuleCollider::height,
             "Total length with both caps; below 2 x radius a sphere. [> 0] [wu, local]")
      .Field("direction", &CapsuleCollider::direction, "Long axis: 0 = x, 1 = y, 2 = z.")
      .Register();
  TypeBuilder<MeshCollider>(
      "MeshCollider",
      "A mesh: exact triangles for level geometry, or a convex hull of at most 24 "
      "points (needed on a dynamic body).")
      .Base<Collider>()
      .Field("convex", &MeshCollider::convex, "Use the convex hull of the mesh's vertices.")
      .Field("sharedMesh", &MeshCollider::sharedMesh,
             "The mesh; empty: the MeshFilter's on the same object.")
      .Register();
}

}  // namespace engine
