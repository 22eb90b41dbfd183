// Colliders: convex hulls from irregular vertex sets, exact triangles for level geometry, the
// layer matrix, and the registered types that scene files use.

#include <cmath>
#include <memory>

#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/cut_hulls.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace engine::phystest {
namespace {

// A lumpy rock: points on a squashed, bumpy ellipsoid, deterministic.
MeshPtr Rock(int points) {
  auto mesh = std::make_shared<Mesh>();
  for (int i = 0; i < points; ++i) {
    float y = 1.0f - 2.0f * (i + 0.5f) / points;
    float r = std::sqrt(1.0f - y * y);
    float a = 2.39996f * i;
    float bump = 1.0f + 0.15f * std::sin(5.0f * a) * std::cos(3.0f * y);
    mesh->positions.push_back(glm::vec3(1.2f * r * std::cos(a), 0.6f * y, 0.9f * r * std::sin(a)) *
                              bump);
  }
  mesh->RecalculateBounds();
  return mesh;
}

// The upper half of a ball with its flat cut face at y = 0, as a cut leaves it.
MeshPtr HalfBall(float radius) {
  auto mesh = std::make_shared<Mesh>();
  for (int ring = 0; ring <= 8; ++ring) {
    float polar = 1.5707963f * ring / 8.0f;
    for (int k = 0; k < 24; ++k) {
      float a = 6.2831853f * k / 24.0f;
      mesh->positions.push_back(radius * glm::vec3(std::sin(polar) * std::cos(a), std::cos(polar),
                                                   std::sin(polar) * std::sin(a)));
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

// Two triangles of a slope rising along +z: y = z / 2 over x in [-5, 5], z in [-5, 5].
MeshPtr Slope() {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{-5, -2.5f, -5}, {5, -2.5f, -5}, {5, 2.5f, 5}, {-5, 2.5f, 5}};
  mesh->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
  mesh->RecalculateBounds();
  return mesh;
}

float LowestPoint(const Object& o, const Mesh& mesh) {
  float low = 1e9f;
  for (const glm::vec3& p : mesh.positions)
    low = std::min(low, o.GetTransform().TransformPoint(p).y);
  return low;
}

class ColliderTest : public PhysicsFixture {};

// What the interface reads to keep a marker off a character's head: the top of its shape.
TEST_F(ColliderTest, WorldBoundsFollowTheShapeItsCentreAndTheObjectsTransform) {
  struct Case {
    const char* what;
    glm::vec3 position, eulerDegrees, scale;
    glm::vec3 min, max;
  };
  // A standing capsule 1.8 tall (centre 0.9 up), a box, a sphere and the slope's mesh.
  auto make = [&](int shape, Object& o) {
    switch (shape) {
      case 0: {
        auto* c = o.AddComponent<CapsuleCollider>();
        c->SetCenter({0, 0.9f, 0});
        c->SetRadius(0.3f);
        c->SetHeight(1.8f);
        break;
      }
      case 1: {
        auto* c = o.AddComponent<BoxCollider>();
        c->SetCenter({0, 0.6f, 0});
        c->SetSize({0.8f, 1.2f, 2.0f});
        break;
      }
      case 2:
        o.AddComponent<SphereCollider>()->SetRadius(0.5f);
        break;
      default:
        o.AddComponent<MeshCollider>()->sharedMesh = Slope();
    }
  };
  const Case cases[] = {
      {"capsule", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0.7f, 2, 2.7f}, {1.3f, 3.8f, 3.3f}},
      {"capsule, scaled twice",
       {0, 0, 0},
       {0, 0, 0},
       {2, 2, 2},
       {-0.6f, 0, -0.6f},
       {0.6f, 3.6f, 0.6f}},
      {"capsule tipped onto z",
       {0, 0, 0},
       {90, 0, 0},
       {1, 1, 1},
       {-0.3f, -0.3f, 0},
       {0.3f, 0.3f, 1.8f}},
      {"box", {0, -1, 0}, {0, 0, 0}, {1, 1, 1}, {-0.4f, -1, -1}, {0.4f, 0.2f, 1}},
      {"box turned a quarter about y",
       {0, 0, 0},
       {0, 90, 0},
       {1, 1, 1},
       {-1, 0, -0.4f},
       {1, 1.2f, 0.4f}},
      {"sphere, its largest scale",
       {5, 0, 0},
       {0, 0, 0},
       {1, 3, 1},
       {3.5f, -1.5f, -1.5f},
       {6.5f, 1.5f, 1.5f}},
      {"mesh", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {-5, -1.5f, -5}, {5, 3.5f, 5}},
  };
  const int shapes[] = {0, 0, 0, 1, 1, 2, 3};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    Object& o = Make(c.what, c.position);
    o.GetTransform().SetLocalEulerAngles(c.eulerDegrees);
    o.GetTransform().SetLocalScale(c.scale);
    make(shapes[i], o);
    const Bounds b = o.GetComponent<Collider>()->WorldBounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.min[axis], c.min[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(b.max[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }
  }
}

TEST_F(ColliderTest, ConvexColliderFromAnIrregularMeshIsBoundedAndRestsOnItsHull) {
  Ground();
  MeshPtr rock = Rock(3000);
  Object& o = Make("Rock", {0, 3, 0});
  o.AddComponent<MeshFilter>()->mesh = rock;  // the collider finds it through the filter
  auto* mc = o.AddComponent<MeshCollider>();
  mc->convex = true;
  o.AddComponent<Rigidbody>()->interpolation = RigidbodyInterpolation::Interpolate;
  EXPECT_TRUE(mc->InPhysicsWorld());
  EXPECT_EQ(mc->ResolvedMesh(), rock.get());
  EXPECT_LE(mc->HullPointCount(), MeshCollider::kMaxHullPoints);
  EXPECT_GE(mc->HullPointCount(), MeshCollider::kMaxHullPoints / 2);
  Seconds(5.0f);
  // The bounded hull is a subset of the exact one's corners, so the bumpy rock may sink a
  // little into the ground, never float above it.
  float low = LowestPoint(o, *rock);
  EXPECT_LT(low, 0.02f);
  EXPECT_GT(low, -0.1f);
  EXPECT_NEAR(glm::length(o.GetComponent<Rigidbody>()->Velocity()), 0.0f, 0.05f);
  // The hull stands for the rock in queries: a ray from above meets it near its top.
  glm::vec3 top = o.GetTransform().Position();
  auto hit = physics::Raycast(top + glm::vec3(0, 5, 0), {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, mc);
  EXPECT_LT(hit->point.y, top.y + 0.8f);
  EXPECT_GT(hit->point.y, top.y + 0.3f);
}

TEST_F(ColliderTest, ACutHalfRestsOnItsFlatFace) {
  Ground();
  MeshPtr half = HalfBall(0.8f);
  Object& o = Make("Half", {0, 0.3f, 0});
  auto* mc = o.AddComponent<MeshCollider>();
  mc->sharedMesh = half;
  mc->convex = true;
  o.AddComponent<Rigidbody>();
  Seconds(3.0f);
  EXPECT_NEAR(LowestPoint(o, *half), 0.0f, 0.03f);
  EXPECT_GT(o.GetTransform().Up().y, 0.999f);  // did not roll over: the hull is a half, not a ball
  EXPECT_LE(mc->HullPointCount(), MeshCollider::kMaxHullPoints);
}

TEST_F(ColliderTest, AShrinkingHalfsColliderShrinksWithItAndKeepsResting) {
  Ground();
  MeshPtr half = HalfBall(0.8f);
  Object& o = Make("Half", {0, 0.3f, 0});
  auto* mc = o.AddComponent<MeshCollider>();
  mc->sharedMesh = half;
  mc->convex = true;
  o.AddComponent<Rigidbody>();
  Seconds(3.0f);
  // Shrunk a little each step, as the game's shrink does: the body follows its shape down and
  // queries meet the smaller hull, at every scale (not only the first or the last).
  for (int step = 1; step <= 60; ++step) {
    const float s = 1.0f - 0.75f * static_cast<float>(step) / 60.0f;
    o.GetTransform().SetLocalScale(glm::vec3(s));
    Steps(1);
    if (step % 15 != 0) continue;
    SCOPED_TRACE(s);
    Steps(20);
    EXPECT_NEAR(LowestPoint(o, *half), 0.0f, 0.03f);
    const glm::vec3 at = o.GetTransform().Position();
    auto hit = physics::Raycast(glm::vec3(at.x, 5.0f, at.z), {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mc);
    EXPECT_NEAR(hit->point.y, 0.8f * s, 0.04f);
    // Just beside the shrunken rim, where the full-size half was: nothing.
    EXPECT_TRUE(physics::OverlapSphere(at + glm::vec3(0.8f * s + 0.1f, 0.05f, 0), 0.04f).empty());
  }
}

TEST_F(ColliderTest, DegenerateVertexSetsStillMakeAHull) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> points;
    bool usable;
  };
  const Case cases[] = {
      {"flat square", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0.5f, 0, 0.5f}}, true},
      {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true},
      {"one point", {{0, 0, 0}}, true},
      {"no points", {}, false},
  };
  for (const Case& c : cases) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = c.points;
    Object& o = Make(c.what, {0, 0, 0});
    auto* mc = o.AddComponent<MeshCollider>();
    mc->convex = true;
    mc->sharedMesh = mesh;
    EXPECT_EQ(mc->InPhysicsWorld(), c.usable) << c.what;
    EXPECT_LE(mc->HullPointCount(), MeshCollider::kMaxHullPoints) << c.what;
    world.Destroy(&o);
    world.EndOfFrame();
  }
}

TEST_F(ColliderTest, StaticTriangleMeshIsExactLevelGeometry) {
  Object& level = Make("Slope", {0, 0, 0});
  auto* mc = level.AddComponent<MeshCollider>();
  mc->sharedMesh = Slope();
  EXPECT_TRUE(mc->InPhysicsWorld());
  EXPECT_EQ(mc->AttachedRigidbody(), nullptr);
  EXPECT_EQ(mc->HullPointCount(), 0);
  auto hit = physics::Raycast({0, 10, 2}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(glm::vec3(0, 2, -1))), 1.0f, 1e-3f);
  // A crate on the slope slides down and comes to a stop on the ground below.
  Box("Floor", {0, -3, -10}, {20, 1, 20});
  Object& crate = Box("Crate", {0, 2.5f, 3}, {0.5f, 0.5f, 0.5f}, true);
  Seconds(0.2f);
  float early = crate.GetTransform().Position().y;
  EXPECT_GT(early, 1.5f);  // resting on the slope surface (y = 1.5 at z = 3), not fallen through
  Seconds(6.0f);
  EXPECT_LT(crate.GetTransform().Position().z, -5.0f);
  EXPECT_NEAR(crate.GetTransform().Position().y, -2.25f, 0.05f);
}

TEST_F(ColliderTest, ConcaveMeshOnADynamicBodyFallsBackToItsHull) {
  Object& o = Make("Odd", {0, 0, 0});
  auto* mc = o.AddComponent<MeshCollider>();
  mc->sharedMesh = Slope();
  o.AddComponent<Rigidbody>()->useGravity = false;
  Steps(1);
  EXPECT_EQ(mc->HullPointCount(), 4);
  EXPECT_EQ(warnings.size(), 1u);
  Steps(3);
  EXPECT_EQ(warnings.size(), 1u);  // said once
  // Kinematic, the same mesh is exact again.
  o.GetComponent<Rigidbody>()->SetKinematic(true);
  EXPECT_EQ(mc->HullPointCount(), 0);
}

TEST_F(ColliderTest, LayerMatrixDecidesWhatCollides) {
  struct Case {
    bool collide;
    float restY;
  };
  const Case cases[] = {{true, 0.5f}, {false, -9.5f}};
  for (const Case& c : cases) {
    physics::SetLayerCollision(8, 9, c.collide);
    EXPECT_EQ(physics::LayersCollide(9, 8), c.collide);
    Object& ground = Ground();
    ground.layer = 8;
    Object& low = Box("Low", {0, -10.5f, 0}, {40, 1, 40});
    Object& box = Box("Crate", {0, 2, 0}, {1, 1, 1}, true);
    box.layer = 9;
    Seconds(3.0f);
    EXPECT_NEAR(box.GetTransform().Position().y, c.restY, 0.05f) << c.collide;
    world.Destroy(&ground);
    world.Destroy(&low);
    world.Destroy(&box);
    world.EndOfFrame();
  }
  // A change applies from the next step to bodies already in the world.
  physics::SetLayerCollision(8, 9, true);
  Object& ground = Ground();
  ground.layer = 8;
  Object& box = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  box.layer = 9;
  Seconds(1.0f);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
  physics::SetLayerCollision(9, 8, false);
  Seconds(0.5f);
  EXPECT_LT(box.GetTransform().Position().y, 0.0f);
}

// A layer can be told not to collide with itself (halves with halves) and still land on the
// ground and touch every other layer.
TEST_F(ColliderTest, ALayerThatIgnoresItselfStillCollidesWithTheRest) {
  struct Case {
    bool selfCollide;
    float upperRestY;
  };
  const Case cases[] = {{true, 1.5f}, {false, 0.5f}};
  for (const Case& c : cases) {
    physics::SetLayerCollision(9, 9, c.selfCollide);
    Object& ground = Ground();
    Object& lower = Box("Lower", {0, 0.5f, 0}, {1, 1, 1}, true);
    Object& upper = Box("Upper", {0, 2.0f, 0}, {1, 1, 1}, true);
    Object& crate = Box("Crate", {3, 2.0f, 0}, {1, 1, 1}, true);
    Object& base = Box("Base", {3, 0.5f, 0}, {1, 1, 1}, true);
    lower.layer = upper.layer = base.layer = 9;
    Seconds(2.0f);
    EXPECT_NEAR(upper.GetTransform().Position().y, c.upperRestY, 0.05f) << c.selfCollide;
    EXPECT_NEAR(lower.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 1.5f, 0.05f) << "layer 0 on layer 9";
    for (Object* o : {&ground, &lower, &upper, &crate, &base}) world.Destroy(o);
    world.EndOfFrame();
  }
}

// A piece of a cut takes the source's hull clipped by the plane, not its own mesh's hull (here
// the piece's mesh is a whole cube, so a hull of its own would reach the top). Changing the
// piece's mesh afterwards drops the inherited hull.
TEST_F(ColliderTest, CutPiecesTakeTheSourceHullClippedByThePlane) {
  Ground();
  auto cube = std::make_shared<Mesh>();
  for (int i = 0; i < 8; ++i)
    cube->positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  auto lower = std::make_shared<Mesh>(*cube), upper = std::make_shared<Mesh>(*cube);
  physics::InheritCutHulls(cube, {0, 1, 0}, 0.1f, lower, upper);
  struct Case {
    const char* name;
    MeshPtr mesh;
    float x, top, bottomBelowOrigin;  // the hull's top and bottom about the object's origin
  };
  const Case cases[] = {{"lower", lower, 0.0f, 0.1f, 0.5f}, {"upper", upper, 3.0f, 0.5f, -0.1f}};
  std::vector<Object*> pieces;
  for (const Case& c : cases) {
    Object& o = Make(c.name, {c.x, 2, 0});
    auto* mc = o.AddComponent<MeshCollider>();
    mc->sharedMesh = c.mesh;
    mc->convex = true;
    o.AddComponent<Rigidbody>()->freezeRotation = true;
    EXPECT_EQ(mc->HullPointCount(), 8) << c.name << ": four corners and four crossings";
    pieces.push_back(&o);
  }
  Seconds(2.0f);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Case& c = cases[i];
    const float restY = c.bottomBelowOrigin;  // resting on the ground at y = 0
    EXPECT_NEAR(pieces[i]->GetTransform().Position().y, restY, 0.03f) << c.name;
    auto hit = physics::Raycast({c.x, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, restY + c.top, 0.03f) << c.name;
  }
  lower->MarkChanged();  // edited: its own vertices decide again
  Steps(1);
  auto hit = physics::Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_GT(hit->point.y, 0.5f + 0.4f);
}

TEST_F(ColliderTest, RegisteredTypesCopyTheirFieldsIntoInstances) {
  RegisterCoreTypes();
  RegisterPhysicsTypes();
  const TypeInfo* mesh = TypeRegistry::Get().Find("MeshCollider");
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(mesh->base, nullptr);
  EXPECT_EQ(mesh->base->name, "Collider");
  EXPECT_NE(mesh->FindField("isTrigger"), nullptr);

  Ground();
  Object& proto = world.CreatePrototype("Crate");
  auto* box = proto.AddComponent<BoxCollider>();
  box->SetSize({2, 2, 2});
  auto* rb = proto.AddComponent<Rigidbody>();
  rb->mass = 3.0f;
  rb->isKinematic = false;
  EXPECT_EQ(phys.BodyCount(), 0u);  // templates never enter the world
  Object& copy = world.Instantiate(proto, {0, 5, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(phys.BodyCount(), 1u);
  EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), glm::vec3(2, 2, 2));
  EXPECT_EQ(copy.GetComponent<Rigidbody>()->mass, 3.0f);
  Seconds(3.0f);
  EXPECT_NEAR(copy.GetTransform().Position().y, 1.0f, 0.03f);
}

}  // namespace
}  // namespace engine::phystest
