/*
 * Describes the physics components to the reflection system: each type's name, base, members, and
 * hint text with ranges and units. Plain members are bound by pointer, while collider shape values
 * go through a getter and setter pair. Nothing is simulated here; the physics world reads the same
 * members when it syncs and turns them into Bullet bodies, shapes and constraints.
 */
#include "platform/core/mesh.h"
#include "platform/core/reflection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

// Collider and Joint are registered ahead of the types that name them in Base, so keep a new base
// above its derived types.
void RegisterPhysicsTypes() {
  // These can be bound as raw fields because the sync compares them with the values it last
  // applied. Out-of-range values are clamped there: mass to at least 0.0001, negative drag to 0.
  // Drag 1 gives a damping of 1 - e^-1, about 0.63, so some 37% of the speed is left after a
  // second.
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
  // Switching isTrigger rebuilds the shape. A trigger gets a collision object of its own, so it
  // adds nothing to its body's centre of mass or inertia.
  TypeBuilder<Collider>("Collider", "Base of every collider.")
      .Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger,
                "Takes no contacts; reports OnTriggerEnter to both sides instead.")
      .Register();
  // With several solid colliders on a body, the centre of mass is weighted by the volume of their
  // bounds: volumes 1 and 3 centred at x = 0 and x = 4 put it at 12 / 4 = 3.
  TypeBuilder<BoxCollider>("BoxCollider", "A box in the object's local space.")
      .Base<Collider>()
      .Property("center", &BoxCollider::Center, &BoxCollider::SetCenter,
                "Centre in local space. [wu, local]")
      .Property("size", &BoxCollider::Size, &BoxCollider::SetSize,
                "Full edge lengths. [> 0] [wu, local]")
      .Register();
  TypeBuilder<SphereCollider>("SphereCollider",
                              "A sphere, scaled by the largest axis of the object's scale.")
      .Base<Collider>()
      .Property("center", &SphereCollider::Center, &SphereCollider::SetCenter,
                "Centre in local space. [wu, local]")
      .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius, "[> 0] [wu, local]")
      .Register();
  // Height includes the caps: radius 0.5 and height 2 leave a straight part of 2 - 2 x 0.5 = 1.
  TypeBuilder<CapsuleCollider>("CapsuleCollider", "A capsule along one local axis.")
      .Base<Collider>()
      .Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter,
                "Centre in local space. [wu, local]")
      .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius,
                "[> 0] [wu, local]")
      .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight,
                "Total length with both caps; below 2 x radius a sphere. [> 0] [wu, local]")
      .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection,
                "Long axis: 0 = x, 1 = y, 2 = z.")
      .Register();
  // Raw fields give no notice when set, so query syncs compare them with what was built. Turning a
  // kinematic body dynamic swaps exact triangles for the hull, with one logged warning.
  TypeBuilder<MeshCollider>(
      "MeshCollider",
      "A mesh: exact triangles for level geometry, or a convex hull of at most 24 "
      "points (needed on a dynamic body).")
      .Base<Collider>()
      .Field("convex", &MeshCollider::convex, "Use the convex hull of the mesh's vertices.")
      .Field("sharedMesh", &MeshCollider::sharedMesh,
             "The mesh; empty: the MeshFilter's on the same object.")
      .Register();
  // Even with enableCollision set, the pair filter drops contacts between a body and one below it
  // in the transform hierarchy.
  TypeBuilder<Joint>("Joint",
                     "Base of every joint: ties the body on its object to a connected body. Angles "
                     "count from the pose the two had when the joint first acted.")
      .Field("connectedBody", &Joint::connectedBody,
             "The other object's Rigidbody; the joint's own object needs one too.")
      .Field("anchor", &Joint::anchor, "The pivot in this object's local space. [wu, local]")
      .Field("axis", &Joint::axis,
             "Hinge: the axis it turns about; character joint: the twist axis. [local]")
      .Field("secondaryAxis", &Joint::secondaryAxis,
             "Character joint: the axis of the first swing, across `axis`. [local]")
      .Field("enableCollision", &Joint::enableCollision, "The two bodies collide with each other.")
      .Register();
  // Zero is the starting pose, so the limits must enclose it: [0, 120] bends one way only.
  TypeBuilder<HingeJoint>("HingeJoint", "Turns about one axis only (knees, elbows, doors).")
      .Base<Joint>()
      .Field("useLimits", &HingeJoint::useLimits, "Keep the angle within `limits`.")
      .Field("limits", &HingeJoint::limits,
             "[low, high] angle about `axis`: -180 <= low <= 0 <= high <= 180. [deg]")
      .Register();
  // The two axes must not be parallel, or their cross product is zero and the second swing has no
  // axis.
  TypeBuilder<CharacterJoint>(
      "CharacterJoint",
      "A ball joint with limits (hips, shoulders, spine, neck): twist about `axis`, first swing "
      "about `secondaryAxis`, second swing about their cross product.")
      .Base<Joint>()
      .Field("twistLimits", &CharacterJoint::twistLimits,
             "[low, high]: -89 <= low <= 0 <= high <= 89. [deg]")
      .Field("swing1Limits", &CharacterJoint::swing1Limits,
             "[low, high] about `secondaryAxis`: -180 <= low <= 0 <= high <= 180. [deg]")
      .Field("swing2Limits", &CharacterJoint::swing2Limits,
             "[low, high] about the third axis: -180 <= low <= 0 <= high <= 180. [deg]")
      .Register();
  // Adds no members, since the pose to hold comes from the bodies themselves. They stay two
  // bodies, each with its own mass.
  TypeBuilder<FixedJoint>("FixedJoint", "Holds the two bodies in the pose they had (welded parts).")
      .Base<Joint>()
      .Register();
}

}  // namespace engine
