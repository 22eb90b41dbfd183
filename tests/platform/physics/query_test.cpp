// Overlap and ray queries: shapes, rotation, layer masks, triggers, order and freshness.

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/physics_fixture.h"

namespace engine::phystest {
namespace {

using physics::QueryTriggers;

// Checks overlap, ray, sweep and capsule-cast queries against small scenes whose answers can be
// worked out by hand. Most tests build colliders with the fixture's helpers, walk a table of cases
// and compare the names of the colliders found with an expected list. Some calls go to the
// fixture's `phys` world and fill a vector, others go through the free functions. The later tests
// change, move or destroy colliders between queries without a step, so a query that answered from
// the last stepped state would fail them. Box sizes are full extents, while the half extents
// passed to box queries are halves.
class QueryTest : public PhysicsFixture {
 protected:
  // A: box at the origin (layer 1); B: ball at z 3 (layer 2); C: box at z 6 (layer 1), a
  // dynamic body; T: trigger box above A (layer 1).
  void Scene() {
    Box("A", {0, 0, 0}, {1, 1, 1}).layer = 1;
    Sphere("B", {0, 0, 3}, 0.5f).layer = 2;
    Object& c = Box("C", {0, 0, 6}, {1, 1, 1}, true);
    c.layer = 1;
    // Without gravity the body would stay at z 6 even if a test stepped the world.
    c.GetComponent<Rigidbody>()->useGravity = false;
    Object& t = Box("T", {0, 3, 0}, {1, 1, 1});
    t.layer = 1;
    t.GetComponent<BoxCollider>()->SetTrigger(true);
  }
};

// Each case varies one thing against a neighbour (radius, mask, rotation or trigger mode), so a
// failure points at the argument that was not honoured.
TEST_F(QueryTest, OverlapsHonourShapeRotationMaskAndTriggers) {
  Scene();
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  const glm::quat none(1, 0, 0, 0);
  // A quarter turn about x lays the long box's z axis along y. At z 3 it then spans y -4 to 4 but
  // only z 2.9 to 3.1, which meets B and misses A, C and T.
  const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  // The unturned bar at z 0.9 starts at z 0.7, clear of A's face at 0.5. Turned 45 degrees, its
  // middle line is x + z = 0.9, and A's corner at (0.5, 0.5) lies 0.1 / sqrt(2) = 0.07 from it,
  // within the half thickness of 0.2.
  const glm::quat diagonal = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  const LayerMask all = LayerMask::All(), one = LayerMask::Of(1), two = LayerMask::Of(2);
  struct Case {
    const char* what;
    bool box;
    glm::vec3 centre;
    glm::vec3 half;  // radius in x for a sphere
    glm::quat rotation;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;
  };
  // From z 1.5, A's face (0.5) and B's near side (2.5) are both 1.0 away, so radius 1.2 reaches
  // both and 0.95 reaches neither.
  const Case cases[] = {
      {"small sphere on A",
       false,
       {0, 0, 0},
       {0.6f, 0, 0},
       none,
       all,
       QueryTriggers::Collide,
       {"A"}},
      {"sphere between A and B",
       false,
       {0, 0, 1.5f},
       {1.2f, 0, 0},
       none,
       all,
       QueryTriggers::Collide,
       {"A", "B"}},
      {"same sphere, layer 2 only",
       false,
       {0, 0, 1.5f},
       {1.2f, 0, 0},
       none,
       two,
       QueryTriggers::Collide,
       {"B"}},
      {"sphere just short of B",
       false,
       {0, 0, 1.5f},
       {0.95f, 0, 0},
       none,
       two,
       QueryTriggers::Collide,
       {}},
      {"long box along z",
       true,
       {0, 0, 3},
       {0.1f, 0.1f, 4},
       none,
       all,
       QueryTriggers::Collide,
       {"A", "B", "C"}},
      {"long box along z, layer 1",
       true,
       {0, 0, 3},
       {0.1f, 0.1f, 4},
       none,
       one,
       QueryTriggers::Collide,
       {"A", "C"}},
      {"long box stood upright",
       true,
       {0, 0, 3},
       {0.1f, 0.1f, 4},
       upright,
       all,
       QueryTriggers::Collide,
       {"B"}},
      {"bar beside A", true, {0, 0, 0.9f}, {2, 0.2f, 0.2f}, none, all, QueryTriggers::Collide, {}},
      {"bar beside A turned onto it",
       true,
       {0, 0, 0.9f},
       {2, 0.2f, 0.2f},
       diagonal,
       all,
       QueryTriggers::Collide,
       {"A"}},
      {"trigger reported",
       false,
       {0, 3, 0},
       {0.5f, 0, 0},
       none,
       all,
       QueryTriggers::Collide,
       {"T"}},
      {"trigger ignored", false, {0, 3, 0}, {0.5f, 0, 0}, none, all, QueryTriggers::Ignore, {}},
      {"empty mask", false, {0, 0, 3}, {10, 0, 0}, none, LayerMask{}, QueryTriggers::Collide, {}},
      {"everything in creation order",
       false,
       {0, 0, 3},
       {10, 0, 0},
       none,
       all,
       QueryTriggers::Collide,
       {"A", "B", "C", "T"}},
  };
  for (const Case& c : cases) {
    std::vector<Collider*> found;
    if (c.box)
      phys.OverlapBox(c.centre, c.half, c.rotation, c.mask, c.triggers, found);
    else
      phys.OverlapSphere(c.centre, c.half.x, c.mask, c.triggers, found);
    // Comparing vectors checks the order of the names as well as which ones are there.
    EXPECT_EQ(Names(found), c.expected) << c.what;
  }
  // The free functions ask the running context's physics world and default to every layer and
  // triggers.
  EXPECT_EQ(Names(physics::OverlapSphere({0, 3, 0}, 0.5f)), std::vector<std::string>{"T"});
  // A radius of 0.6 around B's centre covers z 2.4 to 3.6, between A (ends at 0.5) and C (starts
  // at 5.5). B alone can answer, so the result turns on the mask.
  EXPECT_TRUE(physics::CheckSphere({0, 0, 3}, 0.6f, two));
  EXPECT_FALSE(physics::CheckSphere({0, 0, 3}, 0.6f, one));
}

// Each kind of shape answers for itself: the parts of one body one by one (a probe in the gap
// between them meets neither), a hull by its points rather than its bounds, a capsule by its
// rounded ends, and a triangle slope by its surface, not by the box around it.
TEST_F(QueryTest, OverlapsTestEveryPartOfABodyAndExactSurfaces) {
  // One body at the origin carries two parts: its own box, x -0.5 to 0.5, and the child's ball, x
  // 3.5 to 4.5. The probe at x 2 with radius 0.4 stays well clear of both, so it would be hit only
  // if the parts were merged into one shape.
  Object& body = Box("Body", {0, 0, 0}, {1, 1, 1}, true);
  body.GetComponent<Rigidbody>()->useGravity = false;
  Object& arm = Make("Arm", {4, 0, 0}, &body.GetTransform());
  arm.AddComponent<SphereCollider>()->SetRadius(0.5f);
  Object& hull = Make("Hull", {0, 0, 10});
  auto tetra = std::make_shared<Mesh>();
  // Three faces lie on the axis planes and the slanted one on x + y + z = 2. The probe at local
  // (1.4, 1.4, 1.4) is inside the 0 to 2 bounds but (4.2 - 2) / sqrt(3) = 1.27 off that face,
  // while (0.5, 0.5, 0.5) sums to 1.5 and is inside.
  tetra->positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
  auto* mc = hull.AddComponent<MeshCollider>();
  mc->sharedMesh = tetra;
  // The mesh lists points but no triangles, which is enough for a convex hull.
  mc->convex = true;
  Object& capsule = Make("Capsule", {10, 0, 0});
  capsule.AddComponent<CapsuleCollider>();  // radius 0.5, y from -1 to 1
  Object& slope = Make("Slope", {-10, 0, 0});
  auto ramp = std::make_shared<Mesh>();
  ramp->positions = {{-2, -1, -2}, {2, -1, -2}, {2, 1, 2}, {-2, 1, 2}};  // y = z / 2
  // Two triangles share the diagonal from vertex 0 to vertex 2. With this index order the cross
  // product of the first one's edges is (0, 16, -8), which points up, away from the slope.
  ramp->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
  slope.AddComponent<MeshCollider>()->sharedMesh = ramp;

  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    std::vector<std::string> expected;
  };
  // Two of the near misses, in numbers. The capsule's upper cap is centred at y 0.5, so the probe
  // offset (0.4, 0.45) is 0.60 from it and 0.10 from the surface, more than its radius of 0.05.
  // Above the slope at z -1 the surface is at y -0.5, so the probe at y 0.8 is 1.3 * 2 / sqrt(5) =
  // 1.16 away, more than 0.3.
  const Case cases[] = {
      {"on the body's own box", {0.9f, 0, 0}, 0.5f, {"Body"}},
      {"on the child part", {3.2f, 0, 0}, 0.4f, {"Arm"}},
      {"in the gap between the parts", {2, 0, 0}, 0.4f, {}},
      {"inside the hull's bounds, off its slanted face", {1.4f, 1.4f, 11.4f}, 0.2f, {}},
      {"inside the hull", {0.5f, 0.5f, 10.5f}, 0.2f, {"Hull"}},
      {"beside the capsule's end, inside its bounds", {10.4f, 0.95f, 0}, 0.05f, {}},
      {"on the capsule's side", {10.55f, 0, 0}, 0.1f, {"Capsule"}},
      {"above the slope, inside its bounds", {-10, 0.8f, -1}, 0.3f, {}},
      {"on the slope", {-10, 0.1f, 0}, 0.3f, {"Slope"}},
  };
  for (const Case& c : cases) {
    std::vector<Collider*> found;
    phys.OverlapSphere(c.centre, c.radius, LayerMask::All(), QueryTriggers::Collide, found);
    EXPECT_EQ(Names(found), c.expected) << c.what;
  }
}

TEST_F(QueryTest, RaycastAllReturnsEveryColliderOnTheLineNearestFirst) {
  const char* names[] = {"Z2", "Z4", "Z6", "Z8"};
  // The boxes stand at z 2, 4, 6 and 8 and alternate between layers 1 and 2, so either mask has to
  // pick every other one.
  for (int i = 0; i < 4; ++i) Box(names[i], {0, 0, 2.0f * (i + 1)}, {1, 1, 1}).layer = 1 + i % 2;
  // Level with Z4 but spanning x 2.5 to 3.5, so a ray along the z axis passes it by. The count of
  // five below would catch it.
  Box("Aside", {3, 0, 4}, {1, 1, 1});
  Object& body = Sphere("Ball", {0, 0, 10}, 0.5f, true);
  body.GetComponent<Rigidbody>()->useGravity = false;

  std::vector<physics::RaycastHit> hits;
  // The direction has length 3 on purpose: distances must still come back in world units, 1.5 to
  // the first box and not 0.5.
  phys.RaycastAll({0, 0, 0}, {0, 0, 3}, physics::kInfinity, LayerMask::All(),
                  QueryTriggers::Collide, hits);
  // Fatal, because the lines below index hits 0 to 4.
  ASSERT_EQ(hits.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hits[i].collider->GetObject().name, names[i]);
    // The ray enters each unit box half a unit before its centre, so Z2 is hit at 1.5 and Z8 at
    // 7.5, and the normal faces back towards the origin.
    EXPECT_NEAR(hits[i].distance, 2.0f * (i + 1) - 0.5f, 1e-3f);
    EXPECT_NEAR(hits[i].point.z, 2.0f * (i + 1) - 0.5f, 1e-3f);
    EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-3f);
    // These boxes have no body, and a hit on a static collider reports a null one.
    EXPECT_EQ(hits[i].rigidbody, nullptr);
  }
  EXPECT_EQ(hits[4].rigidbody, body.GetComponent<Rigidbody>());
  EXPECT_NEAR(hits[4].distance, 9.5f, 1e-3f);

  struct Case {
    LayerMask mask;
    float maxDistance;
    std::vector<std::string> expected;
  };
  // The faces lie at 1.5, 3.5, 5.5 and 7.5. A reach of 5 therefore takes two boxes, and a reach of
  // 3 on layer 2 ends before Z4's face at 3.5.
  const Case cases[] = {
      {LayerMask::Of(1), physics::kInfinity, {"Z2", "Z6"}},
      {LayerMask::Of(2), physics::kInfinity, {"Z4", "Z8"}},
      {LayerMask::All(), 5.0f, {"Z2", "Z4"}},
      {LayerMask::Of(2), 3.0f, {}},
  };
  for (const Case& c : cases) {
    auto found = physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask);
    std::vector<std::string> got;
    for (auto& h : found) got.push_back(h.collider->GetObject().name);
    EXPECT_EQ(got, c.expected);
  }
  // Z2 is nearer but on layer 1, so the mask has to apply before the nearest hit is chosen.
  auto first = physics::Raycast({0, 0, 0}, {0, 0, 1}, physics::kInfinity, LayerMask::Of(2));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->collider->GetObject().name, "Z4");
  EXPECT_FALSE(physics::Raycast({0, 0, 0}, {0, 0, -1}));
  // A zero direction cannot be normalised; it has to give no hit.
  EXPECT_FALSE(physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

// The sweep has to cover the poses in between, not just the two ends, and it must give the same
// answer in either direction.
TEST_F(QueryTest, ABoxSweepFindsWhatLiesBetweenItsPosesAndNothingBeyond) {
  // Small balls along z, and one on the arc a turning bar's end draws (radius 2, at 45 deg),
  // outside the hull of the bar's two end poses (|x| + |z| <= 2).
  for (int i = 1; i <= 9; ++i) Sphere("Z" + std::to_string(i), {0, 0, float(i)}, 0.1f);
  // Its centre is 1.91 from the origin, within the bar's reach of 2. Since 1.35 + 1.35 = 2.7, it
  // lies 0.7 / sqrt(2) = 0.49 outside the hull's edge, so its radius of 0.1 does not touch that
  // hull. Its own layer lets the turning case leave out the balls along z.
  Sphere("Arc", {1.35f, 0, 1.35f}, 0.1f).layer = 3;
  const glm::quat none(1, 0, 0, 0);
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // With half a thickness of 0.05, the move from z 2.5 to 6.5 covers 2.45 to 6.55. Z2 ends at 2.1
  // and Z7 starts at 6.9, so exactly Z3 to Z6 are met. Moved along x 2 instead, the slab spans x
  // 1.5 to 2.5 and just clears Arc, which ends at 1.45.
  const glm::vec3 thin{0.5f, 0.5f, 0.05f};
  const glm::vec3 bar{0.05f, 0.05f, 2.0f};
  struct Case {
    const char* what;
    glm::vec3 half;
    glm::vec3 from, to;
    glm::quat fromRotation, toRotation;
    LayerMask mask;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a thin slab moved from z 2.5 to 6.5",
       thin,
       {0, 0, 2.5f},
       {0, 0, 6.5f},
       none,
       none,
       LayerMask::All(),
       {"Z3", "Z4", "Z5", "Z6"}},
      {"the same, backwards",
       thin,
       {0, 0, 6.5f},
       {0, 0, 2.5f},
       none,
       none,
       LayerMask::All(),
       {"Z3", "Z4", "Z5", "Z6"}},
      {"not moved: the box itself",
       thin,
       {0, 0, 4},
       {0, 0, 4},
       none,
       none,
       LayerMask::All(),
       {"Z4"}},
      {"between two balls, not moved",
       thin,
       {0, 0, 4.5f},
       {0, 0, 4.5f},
       none,
       none,
       LayerMask::All(),
       {}},
      {"moved beside the balls", thin, {2, 0, 0}, {2, 0, 9}, none, none, LayerMask::All(), {}},
      {"a bar turned a quarter about its middle",
       bar,
       {0, 0, 0},
       {0, 0, 0},
       none,
       quarter,
       LayerMask::Of(3),
       {"Arc"}},
  };
  for (const Case& c : cases) {
    std::vector<Collider*> found;
    phys.OverlapBoxSweep(c.half, c.from, c.fromRotation, c.to, c.toRotation, c.mask,
                         QueryTriggers::Collide, found);
    EXPECT_EQ(Names(found), c.expected) << c.what;
  }
}

TEST_F(QueryTest, ACapsuleCastStopsAtWhatItMovesIntoNotAtWhatItLeaves) {
  Ground();
  Box("Wall", {0, 1, 5}, {4, 2, 1}).layer = 2;  // faces z = 4.5
  Box("Ceiling", {0, 4.5f, 0}, {4, 1, 4});      // underside y = 4
  // A hero-sized capsule: radius 0.3, caps' centres 0.3 and 1.5 above its base.
  auto cast = [](glm::vec3 base, glm::vec3 direction, float reach, LayerMask mask) {
    // The two points are the cap centres, so the capsule reaches from its base to 1.5 + 0.3 = 1.8
    // above it.
    return physics::CapsuleCast(base + glm::vec3(0, 0.3f, 0), base + glm::vec3(0, 1.5f, 0), 0.3f,
                                direction, reach, mask);
  };
  struct Case {
    const char* what;
    glm::vec3 base, direction;
    float reach;
    LayerMask mask;
    const char* hit;  // null: no hit
    float distance;
  };
  // Distances are the travel until first contact. The wall is met at 4.5 - 0.3 = 4.2, which a
  // reach of 4 misses, and the ceiling at 4 - 1.8 = 2.2. The dive drops 2 along a 45 degree path,
  // so it travels 2 * sqrt(2) = 2.83. Cases with base y 0 start touching the ground, and that
  // contact must not count as a hit.
  const Case cases[] = {
      {"falls onto the ground", {0, 1, 0}, {0, -1, 0}, 5, LayerMask::All(), "Ground", 1.0f},
      {"runs along the ground into the wall",
       {0, 0, 0},
       {0, 0, 1},
       10,
       LayerMask::All(),
       "Wall",
       4.2f},
      {"the wall's layer left out", {0, 0, 0}, {0, 0, 1}, 10, LayerMask::Of(0), nullptr, 0},
      {"stops short of the wall", {0, 0, 0}, {0, 0, 1}, 4, LayerMask::All(), nullptr, 0},
      {"jumps off the ground into the ceiling",
       {0, 0, 0},
       {0, 1, 0},
       5,
       LayerMask::All(),
       "Ceiling",
       2.2f},
      {"dives from under the ceiling at 45 deg",
       {0, 2, 0},
       {0, -1, 1},
       5,
       LayerMask::All(),
       "Ground",
       2.0f * std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    std::optional<physics::RaycastHit> hit = cast(c.base, c.direction, c.reach, c.mask);
    if (!c.hit) {
      // The streamed text is evaluated only when the expectation fails, that is when there is a
      // hit, so reading through `hit` is fine here.
      EXPECT_FALSE(hit) << c.what << ": hit " << hit->collider->GetObject().name;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider->GetObject().name, c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.what;
  }
}

TEST_F(QueryTest, QueriesSeeThisFramesChangesAndSkipWhatIsGone) {
  Object& a = Box("A", {0, 0, 0}, {1, 1, 1});
  // The step lets physics take in the box at its first position, so the queries below have to
  // notice the change themselves.
  Steps(1);
  a.GetTransform().SetPosition({0, 0, 5});  // moved, no step since
  EXPECT_EQ(Names(physics::OverlapSphere({0, 0, 5}, 0.6f)), std::vector<std::string>{"A"});
  EXPECT_TRUE(physics::OverlapSphere({0, 0, 0}, 0.6f).empty());
  // Size 4 along x reaches x 2, so the probe at 1.8 is now inside; with the old size the box ended
  // at 0.5.
  a.GetComponent<BoxCollider>()->SetSize({4, 1, 1});  // a field change, picked up by the query
  EXPECT_EQ(physics::OverlapSphere({1.8f, 0, 5}, 0.1f).size(), 1u);

  Box("New", {0, 0, -5}, {1, 1, 1});  // added this frame
  EXPECT_EQ(physics::OverlapSphere({0, 0, -5}, 0.6f).size(), 1u);
  world.Destroy(&a);  // destroyed this frame: gone from queries at once
  EXPECT_TRUE(physics::OverlapSphere({0, 0, 5}, 0.6f).empty());
  // This ray runs straight down through the place where A stood, so rays must skip the destroyed
  // box as overlaps do.
  EXPECT_FALSE(physics::Raycast({0, 5, 5}, {0, -1, 0}));
  Object& off = Box("Off", {0, 0, 10}, {1, 1, 1});
  // Switching a collider off and on again must each show in the next query, with no step between.
  off.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_TRUE(physics::OverlapSphere({0, 0, 10}, 0.6f).empty());
  off.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(physics::OverlapSphere({0, 0, 10}, 0.6f).size(), 1u);
}

TEST_F(QueryTest, EachQuerySeesTheFieldsSetSinceTheQueryBefore) {
  // Each setter, on a static collider and on one of a dynamic body, between two queries with
  // no step: the probe at `at` finds the collider only after the change.
  struct Case {
    const char* what;
    // Returns the base type so one loop can drive all three shapes; the change function casts back
    // to the shape its own case added.
    std::function<Collider&(Object&)> add;  // the collider as it starts
    std::function<void(Collider&)> change;
    glm::vec3 at;
    QueryTriggers triggers = QueryTriggers::Collide;
  };
  // Each probe lies outside the starting shape and inside the changed one. For example, height 6
  // takes the capsule's tip from y 1 to 3, past the probe at 2.8, and axis 2 lays it along z,
  // where its tip at 1 passes the probe at 0.9.
  const std::vector<Case> cases = {
      {"box size",
       [](Object& o) -> Collider& { return *o.AddComponent<BoxCollider>(); },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetSize({1, 1, 4});
       },
       {0, 0, 1.8f}},
      {"box centre",
       [](Object& o) -> Collider& { return *o.AddComponent<BoxCollider>(); },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetCenter({0, 2, 0});
       },
       {0, 2, 0}},
      {"sphere radius",
       [](Object& o) -> Collider& { return *o.AddComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(2.0f); },
       {0, 0, 1.8f}},
      {"sphere centre",
       [](Object& o) -> Collider& { return *o.AddComponent<SphereCollider>(); },
       [](Collider& c) {
         static_cast<SphereCollider&>(c).SetCenter({0, 0, 3});
       },
       {0, 0, 3}},
      {"capsule height",
       [](Object& o) -> Collider& { return *o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(6.0f); },
       {0, 2.8f, 0}},
      {"capsule axis",
       [](Object& o) -> Collider& { return *o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(2); },
       {0, 0, 0.9f}},
      {"capsule radius",
       [](Object& o) -> Collider& { return *o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(1.5f); },
       {1.4f, 0, 0}},
      {"capsule centre",
       [](Object& o) -> Collider& { return *o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) {
         static_cast<CapsuleCollider&>(c).SetCenter({0, 0, 3});
       },
       {0, 0, 3}},
      {"trigger off, queries ignoring triggers",
       [](Object& o) -> Collider& {
         auto* box = o.AddComponent<BoxCollider>();
         box->SetTrigger(true);
         return *box;
       },
       [](Collider& c) { c.SetTrigger(false); },
       {0, 0, 0},
       QueryTriggers::Ignore},
  };
  for (bool body : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (body ? ", on a body" : ", static"));
      Object& o = Make("O", {0, 0, 0});
      Collider& collider = c.add(o);
      // Gravity would pull the body away from the origin during the step, and the probes are
      // placed for a collider that is still there.
      if (body) o.AddComponent<Rigidbody>()->useGravity = false;
      Steps(1);
      const LayerMask all = LayerMask::All();
      // This query matters beyond its result: it brings physics up to date, so the change after it
      // has to be noticed anew.
      EXPECT_TRUE(physics::OverlapSphere(c.at, 0.05f, all, c.triggers).empty());
      c.change(collider);
      EXPECT_EQ(physics::OverlapSphere(c.at, 0.05f, all, c.triggers).size(), 1u);
      // Each case uses the origin, so the collider must be gone before the next one counts what it
      // finds.
      world.Destroy(&o);
      Steps(1);
    }
  // A collider set and then destroyed before any query is simply gone.
  Object& gone = Box("Gone", {0, 0, 0}, {1, 1, 1});
  Steps(1);
  // Leaves a change that no query has picked up when the object is destroyed; the frame then ends
  // before the query below looks.
  gone.GetComponent<BoxCollider>()->SetSize({3, 3, 3});
  world.Destroy(&gone);
  world.EndOfFrame();
  EXPECT_TRUE(physics::OverlapSphere({0, 0, 0}, 2.0f).empty());
}

TEST_F(QueryTest, EachQuerySeesWhatCodeMovedSinceTheQueryBefore) {
  // Static, dynamic and kinematic bodies, a trigger, and a collider on a child whose parent
  // moves: each moved between two queries with no step, the second query finds it there.
  struct Case {
    const char* what;
    std::function<Object&()> make;
    // Usually the collider's own transform, but for the child case its parent's, so the move
    // reaches the collider only through the hierarchy.
    std::function<Transform&(Object&)> mover;  // what code moves to take the collider along
  };
  auto self = [](Object& o) -> Transform& { return o.GetTransform(); };
  const std::vector<Case> cases = {
      {"static",
       [&]() -> Object& {
         return Box("S", {0, 0, 0}, {1, 1, 1});
       },
       self},
      {"dynamic",
       [&]() -> Object& {
         return Box("D", {0, 0, 0}, {1, 1, 1}, true);
       },
       self},
      {"kinematic",
       [&]() -> Object& {
         return Box("K", {0, 0, 0}, {1, 1, 1}, true, true);
       },
       self},
      {"trigger",
       [&]() -> Object& {
         Object& o = Box("T", {0, 0, 0}, {1, 1, 1});
         o.GetComponent<BoxCollider>()->SetTrigger(true);
         return o;
       },
       self},
      {"child of a moved parent",
       [&]() -> Object& {
         Object& parent = Make("P", {0, 0, 0});
         Object& child = Make("C", {0, 0, 0}, &parent.GetTransform());
         child.AddComponent<BoxCollider>()->SetSize({1, 1, 1});
         return child;
       },
       [](Object& o) -> Transform& { return *o.GetTransform().Parent(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& o = c.make();
    Steps(1);
    EXPECT_EQ(physics::OverlapSphere({0, 0, 0}, 0.6f).size(), 1u);
    // Several moves in a row, so that noticing just the first one is not enough.
    for (float z : {3.0f, 7.0f, 7.5f}) {
      c.mover(o).SetPosition({0, 0, z});
      EXPECT_EQ(physics::OverlapSphere({0, 0, z}, 0.1f).size(), 1u);
      EXPECT_TRUE(physics::OverlapSphere({0, 0, 0}, 0.6f).empty());
    }
    // Centred on z 7.5 the box now spans 5.5 to 9.5 and holds the probe at 9.2. That needs the new
    // size and the last position together, as the old size ended at 8.
    o.GetComponent<BoxCollider>()->SetSize({1, 1, 4});  // a field change after the moves
    EXPECT_EQ(physics::OverlapSphere({0, 0, 9.2f}, 0.1f).size(), 1u);
    // Destroying the root takes the parent along in the child case, so nothing is left over for
    // the next one.
    Object* root = &o.GetTransform().Root().GetObject();
    world.Destroy(root);
    EXPECT_TRUE(physics::OverlapSphere({0, 0, 7.5f}, 0.6f).empty());
    Steps(1);
  }
}

// The matrix decides which layers collide with each other; a query is filtered by its mask alone,
// so layer 5 is still found.
TEST_F(QueryTest, QueriesIgnoreTheLayerMatrix) {
  physics::SetLayerCollision(0, 5, false);
  physics::SetLayerCollision(1, 5, false);
  Box("Five", {0, 0, 0}, {1, 1, 1}).layer = 5;
  EXPECT_EQ(physics::OverlapSphere({0, 0, 0}, 0.6f).size(), 1u);
  EXPECT_TRUE(physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace engine::phystest
