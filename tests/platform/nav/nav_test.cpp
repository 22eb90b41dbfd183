// Navigation over real Recast builds: a side-view level of box platforms along z, joined by
// a ramp, walked by Detour crowd agents.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/world.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "tests/platform/nav/nav_test_level.h"
#include "tests/support/frame_harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Platform A: top at y = 0 for z in [0, 10]; platform B: top at y = 2 for z in [16, 26];
// the ramp climbs from (z 10, y 0) to (z 16, y 2). Both are 4 deep in x, centred on x = 0.
const glm::vec3 kOnA{0.0f, 0.0f, 2.0f};
// The straight line from kOnA to kOnB is 20 long in z, and with the ramp's slope the path is
// slightly longer.
const glm::vec3 kOnB{0.0f, 2.0f, 22.0f};

// Frames through the app's frame loop with the agents' step (tests/support/frame_harness.h).
class NavTest : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  // Hooks the agent step into the harness loop so that Frame moves the agents. A test that builds
  // its own world does not go through this loop and has to call nav::UpdateAgents itself.
  NavTest() {
    loop.Systems().navigation = [](float dt) { nav::UpdateAgents(dt); };
  }
  // Boxes are given by centre and size: A has its centre at y -0.5 and height 1, so its top is at
  // 0, and B's is at 1.5 + 0.5 = 2. In z, 5 and 21 plus or minus 5 give [0, 10] and [16, 26], and
  // the ramp fills the gap.
  void TwoPlatformsAndRamp(int layer = 0) {
    navtest::Box(world, "A", {0, -0.5f, 5}, {4, 1, 10}, layer);
    navtest::Box(world, "B", {0, 1.5f, 21}, {4, 1, 10}, layer);
    navtest::Ramp(world, "Ramp", {0, 0, 10}, {0, 2, 16}, 4, layer);
  }
  NavSurface& Surface() { return *world.CreateObject("Level").AddComponent<NavSurface>(); }
  NavAgent& Agent(const glm::vec3& at) {
    Object& o = world.CreateObject("Walker");
    // The position is set before the component is added, because an agent looks for the mesh
    // around its object as soon as it is added; tests check IsOnNavMesh without running a frame.
    o.GetTransform().SetPosition(at);
    return *o.AddComponent<NavAgent>();
  }
  void Frame() { RunFrame(kDt); }
  /// Steps frames until `done` holds or `seconds` pass; returns the simulated time used.
  float RunUntil(float seconds, const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds returns 0 without
    // stepping. A result below `seconds` means the condition was met, which is what the callers
    // assert.
    float t = 0.0f;
    for (; t < seconds && !done(); t += kDt) Frame();
    return t;
  }
  void Run(float seconds) {
    RunUntil(seconds, [] { return false; });
  }
  // A remaining distance near zero is not enough: an agent without a path also reports 0, so a
  // path must exist and be fully computed.
  static bool Arrived(const NavAgent& a) {
    return a.HasPath() && !a.PathPending() && a.RemainingDistance() < 0.05f;
  }

  kestrune::testing::LogCapture log_{LogLevel::Warn};
  // An alias for the captured lines, so clearing it empties the capture itself. It has to be
  // declared after log_, which it refers to.
  std::vector<std::string>& warnings = log_.lines;  // warnings and errors
};

TEST_F(NavTest, MeshCoversBothPlatformsAndTheRamp) {
  TwoPlatformsAndRamp();
  NavSurface& surface = Surface();
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_GT(surface.PolygonCount(), 0);
  EXPECT_EQ(NavSurface::Active(), &surface);

  // The third probe lies halfway along the ramp: z 13 is 3 of 6 units up, so the height is 3 / 6 *
  // 2 = 1.
  struct Probe {
    glm::vec3 at;
    float y;
  } probes[] = {{{0, 0, 5}, 0}, {{1.5f, 0, 1}, 0}, {{0, 1, 13}, 1}, {{0, 2, 24}, 2}};
  for (const Probe& p : probes) {
    glm::vec3 hit;
    ASSERT_TRUE(surface.SamplePosition(p.at, 0.3f, &hit)) << p.at.z;
    EXPECT_NEAR(hit.y, p.y, 0.15f) << p.at.z;
  }
  // Edges are eroded by the agent radius: nothing walkable right at the rim or in the gap
  // under the ramp's side.
  EXPECT_FALSE(surface.SamplePosition({1.95f, 0, 5}, 0.1f, nullptr));
  // This point is on A's level but 1 below the ramp's surface, more than the 0.5 search range can
  // bridge.
  EXPECT_FALSE(surface.SamplePosition({0, 0, 13}, 0.5f, nullptr));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(NavTest, AgentWalksUpTheRampToTheOtherPlatform) {
  TwoPlatformsAndRamp();
  ASSERT_TRUE(Surface().BuildNavMesh());
  NavAgent& agent = Agent(kOnA);
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(kOnB));

  Run(1.0f);
  EXPECT_GT(agent.Velocity().z, 1.0f);
  EXPECT_GT(agent.GetTransform().Forward().z, 0.9f) << "turned toward its walking direction";

  // About 20 wu of path at 3.5 wu/s; braking in time, it never runs past the destination.
  float furthest = 0.0f;
  // Keeps the largest z seen at any frame, as an agent that overshot and came back would pass a
  // check of its final position alone.
  auto track = [&] { furthest = std::max(furthest, agent.GetTransform().Position().z); };
  const float t = RunUntil(14.0f, [&] {
    track();
    return Arrived(agent);
  });
  EXPECT_LT(t, 14.0f);
  // Half a second more after arrival, still tracking, shows that the agent does not drift on past
  // its goal.
  RunUntil(0.5f, [&] {
    track();
    return false;
  });
  EXPECT_LT(furthest, kOnB.z + 0.05f);
  const glm::vec3 p = agent.GetTransform().Position();
  EXPECT_NEAR(p.y, 2.0f, 0.15f);
  EXPECT_LT(glm::distance(p, kOnB), 0.2f);
  // With updatePosition left at its default, the object and the simulated position must be exactly
  // the same.
  EXPECT_EQ(agent.NextPosition(), p);
  EXPECT_LT(glm::length(agent.Velocity()), 0.1f);
}

TEST_F(NavTest, StoppedAgentStaysPutAndResumesItsPath) {
  TwoPlatformsAndRamp();
  ASSERT_TRUE(Surface().BuildNavMesh());
  NavAgent& agent = Agent(kOnA);
  ASSERT_TRUE(agent.SetDestination(kOnB));
  Run(1.0f);

  agent.SetStopped(true);
  // Taken right after the stop and before any frame, so the check below also rules out a braking
  // distance.
  const glm::vec3 held = agent.GetTransform().Position();
  Run(2.0f);
  EXPECT_LT(glm::distance(agent.GetTransform().Position(), held), 1e-3f);
  EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_TRUE(agent.IsStopped());
  // One second at 3.5 wu/s uses up at most 3.5 of the roughly 20 units, so well over 10 must
  // remain if the stop kept the path.
  EXPECT_GT(agent.RemainingDistance(), 10.0f);

  agent.SetStopped(false);
  EXPECT_LT(RunUntil(14.0f, [&] { return Arrived(agent); }), 14.0f);
  EXPECT_LT(glm::distance(agent.GetTransform().Position(), kOnB), 0.2f);
}

TEST_F(NavTest, AgentOffTheMeshIsSnappedWhenNearAndRefusedWhenFar) {
  TwoPlatformsAndRamp();
  ASSERT_TRUE(Surface().BuildNavMesh());
  // Near starts are up to 1.5 away from platform A: 1.5 above it, 0.8 before its end, or 0.8
  // beside it (x 2.8 against a half width of 2). The far ones are 30 or more away from any
  // surface.
  struct Case {
    const char* what;
    glm::vec3 at;
    bool snapped;
  } cases[] = {
      {"above platform A", {0, 1.5f, 5}, true},  {"past the end of A", {0, 0, -0.8f}, true},
      {"beside A in x", {2.8f, -0.3f, 5}, true}, {"far below the level", {0, -30, 5}, false},
      {"far along z", {0, 0, 60}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counts below are per case, so lines from the previous case must go first.
    warnings.clear();
    NavAgent& agent = Agent(c.at);
    if (c.snapped) {
      EXPECT_TRUE(agent.IsOnNavMesh());
      const glm::vec3 p = agent.GetTransform().Position();
      EXPECT_NEAR(p.y, 0.0f, 0.15f);
      // Snapping must land on the walkable area, which is inset from the platform's edges at x = 2
      // and z = 0 by the agent radius.
      EXPECT_LE(std::abs(p.x), 1.75f);
      EXPECT_GE(p.z, 0.2f);
      EXPECT_TRUE(agent.SetDestination(kOnB));
      EXPECT_TRUE(warnings.empty());
    } else {
      EXPECT_FALSE(agent.IsOnNavMesh());
      EXPECT_FALSE(agent.SetDestination(kOnB));
      // Frames and a second SetDestination follow the first refusal, so the count below shows that
      // neither logs another line.
      Run(0.2f);
      EXPECT_FALSE(agent.SetDestination(kOnB));
      EXPECT_EQ(agent.GetTransform().Position(), c.at);
      EXPECT_FALSE(agent.HasPath());
      EXPECT_EQ(agent.RemainingDistance(), 0.0f);
      EXPECT_EQ(warnings.size(), 1u) << "one line, not one per call or frame";
      // Brought near the mesh, it joins by itself.
      agent.GetTransform().SetPosition({0, 0.5f, 4});
      Frame();
      EXPECT_TRUE(agent.IsOnNavMesh());
    }
    // Removes this case's walker before the next one is created, so that cases do not share a
    // crowd.
    world.Destroy(&agent.GetObject());
    world.EndOfFrame();
  }
}

TEST_F(NavTest, WarpMovesOntoTheMeshOrFailsWithoutMoving) {
  TwoPlatformsAndRamp();
  ASSERT_TRUE(Surface().BuildNavMesh());
  NavAgent& agent = Agent(kOnA);
  ASSERT_TRUE(agent.SetDestination(kOnB));
  Run(0.5f);

  // The target floats 0.5 above B's top, so the agent is put down at y 2 and not left at 2.5.
  ASSERT_TRUE(agent.Warp({0, 2.5f, 20}));
  const glm::vec3 warped = agent.GetTransform().Position();
  EXPECT_LT(glm::distance(warped, glm::vec3(0, 2, 20)), 0.15f);
  EXPECT_FALSE(agent.HasPath());
  // The warp dropped the old path, so running on must not make the agent resume its walk to kOnB.
  Run(0.5f);
  EXPECT_LT(glm::distance(agent.GetTransform().Position(), warped), 0.01f);

  warnings.clear();
  const glm::vec3 before = agent.GetTransform().Position();
  // z 80 is far beyond B's end at 26. A refused warp leaves the agent on the mesh at exactly its
  // old position and logs one line.
  EXPECT_FALSE(agent.Warp({0, 0, 80}));
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.GetTransform().Position(), before);
}

TEST_F(NavTest, BuildWithoutUsableGeometryFailsWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(World&)> scene;
  } cases[] = {
      {"empty scene", [](World&) {}},
      {"only other layers",
       [](World& w) {
         navtest::Box(w, "Far", {0, 0, 0}, {4, 1, 10}, 3);
       }},
      {"only inactive objects",
       [](World& w) {
         navtest::Box(w, "Off", {0, 0, 0}, {4, 1, 10}).SetActive(false);
       }},
      {"too narrow to stand on",
       [](World& w) {
         navtest::Box(w, "Beam", {0, 0, 0}, {0.4f, 1, 10});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A world for each case, so geometry from one case cannot make the next build succeed.
    kestrune::testing::TestWorld w;
    c.scene(w);
    warnings.clear();
    NavSurface& surface = *w.CreateObject("Level").AddComponent<NavSurface>();
    // Only layer 0 counts, which leaves the box on layer 3 out of the build.
    surface.layers = LayerMask::Of(0);
    EXPECT_FALSE(surface.BuildNavMesh());
    EXPECT_FALSE(surface.HasNavMesh());
    // A surface whose first build failed must not become the active one.
    EXPECT_EQ(NavSurface::Active(), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    // The line must name the object that carries the surface, so a user can tell which one failed.
    EXPECT_NE(warnings[0].find("Level"), std::string::npos) << warnings[0];
  }
}

TEST_F(NavTest, RampsSteeperThanTheSlopeLimitAreNotWalkable) {
  // agentMaxSlope is 45 degrees; a ramp over a 6 wu gap from platform A up to a platform
  // as high as the angle needs.
  struct Case {
    float degrees;
    bool walkable;
  } cases[] = {{20, true}, {35, true}, {55, false}, {70, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    kestrune::testing::TestWorld w;
    // The rise that gives the wanted angle over 6 units: 20 degrees needs about 2.2, 35 about 4.2,
    // 55 about 8.6 and 70 about 16.5. B's centre is placed half a unit below it, so its top meets
    // the ramp's upper end.
    const float rise = 6.0f * std::tan(glm::radians(c.degrees));
    navtest::Box(w, "A", {0, -0.5f, 5}, {4, 1, 10});
    navtest::Box(w, "B", {0, rise - 0.5f, 21}, {4, 1, 10});
    navtest::Ramp(w, "Ramp", {0, 0, 10}, {0, rise, 16}, 4);
    NavSurface& surface = *w.CreateObject("Level").AddComponent<NavSurface>();
    // The build succeeds for the steep ramps too, because the two flat platforms stay walkable;
    // only the sample on the ramp tells the cases apart.
    ASSERT_TRUE(surface.BuildNavMesh());
    // Samples the middle of the ramp. Even at 20 degrees this point is about 1.1 above A and below
    // B, so a range of 0.3 cannot reach either platform instead.
    EXPECT_EQ(surface.SamplePosition({0, rise * 0.5f, 13}, 0.3f, nullptr), c.walkable);
  }
}

TEST_F(NavTest, ObjectsOnOtherLayersAreIgnored) {
  TwoPlatformsAndRamp();
  // Spans z 35 to 45, well clear of B's end at 26, so a hit near z 40 can only come from this box.
  navtest::Box(world, "Decor", {0, -0.5f, 40}, {4, 1, 10}, 5);
  NavSurface& surface = Surface();
  surface.layers = LayerMask::Of(0);
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_FALSE(surface.SamplePosition({0, 0, 40}, 1.0f, nullptr));
  NavAgent& agent = Agent({0, 0, 40});
  EXPECT_FALSE(agent.IsOnNavMesh());

  // With the layer added, a rebuild picks the box up and the waiting agent joins.
  surface.layers = LayerMask::Of(0) | LayerMask::Of(5);
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_TRUE(surface.SamplePosition({0, 0, 40}, 0.3f, nullptr));
  // No frame has run since the rebuild, so the build itself must have taken in the waiting agent.
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavTest, AgentsFollowBuildsEnablingAndDestruction) {
  TwoPlatformsAndRamp();
  NavAgent& agent = Agent(kOnA);
  EXPECT_FALSE(agent.IsOnNavMesh()) << "no mesh yet";
  EXPECT_TRUE(warnings.empty()) << "waiting for a mesh is not an error";
  NavSurface& surface = Surface();
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_EQ(surface.AgentCount(), 1);

  // Disabling the component and deactivating its object must each take the agent out of the crowd,
  // and undoing either must bring it back exactly once.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(surface.AgentCount(), 0);
  agent.SetEnabled(true);
  EXPECT_EQ(surface.AgentCount(), 1);
  agent.GetObject().SetActive(false);
  EXPECT_EQ(surface.AgentCount(), 0);
  agent.GetObject().SetActive(true);
  EXPECT_EQ(surface.AgentCount(), 1);

  // A rebuild replaces the mesh; the agent rejoins and keeps walking to its destination.
  ASSERT_TRUE(agent.SetDestination(kOnB));
  Run(1.0f);
  // Rebuilt in the middle of the walk, without a new SetDestination: the destination has to carry
  // over to the new mesh for the agent to arrive.
  ASSERT_TRUE(surface.BuildNavMesh());
  EXPECT_EQ(surface.AgentCount(), 1);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_LT(RunUntil(14.0f, [&] { return Arrived(agent); }), 14.0f);

  world.Destroy(&agent.GetObject());
  world.EndOfFrame();
  EXPECT_EQ(surface.AgentCount(), 0);
  Frame();  // the crowd steps without it

  // A failed rebuild keeps the mesh that works.
  surface.layers = LayerMask::Of(9);
  // No object is on layer 9, so the build finds nothing, and the earlier mesh must stay in use and
  // active.
  EXPECT_FALSE(surface.BuildNavMesh());
  EXPECT_TRUE(surface.HasNavMesh());
  EXPECT_EQ(NavSurface::Active(), &surface);

  world.Destroy(&surface.GetObject());
  world.EndOfFrame();
  EXPECT_EQ(NavSurface::Active(), nullptr);
  // Stepping the agents with no active surface must be harmless.
  Frame();
}

TEST_F(NavTest, WithoutUpdatePositionOnlyTheSimulatedPositionAdvances) {
  TwoPlatformsAndRamp();
  ASSERT_TRUE(Surface().BuildNavMesh());
  NavAgent& agent = Agent(kOnA);
  agent.updatePosition = false;
  const glm::vec3 start = agent.GetTransform().Position();
  ASSERT_TRUE(agent.SetDestination(kOnB));
  Run(1.0f);
  // Exact equality: the object may not move at all while the simulation advances.
  EXPECT_EQ(agent.GetTransform().Position(), start);
  // kOnA starts at z 2, so the simulated agent must pass z 3.5 within the first second.
  EXPECT_GT(agent.NextPosition().z, kOnA.z + 1.5f);
}

TEST_F(NavTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
  TwoPlatformsAndRamp();
  ASSERT_TRUE(Surface().BuildNavMesh());
  NavAgent& agent = Agent(kOnA);
  agent.stoppingDistance = 2.0f;
  ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
  Run(5.0f);
  // The destination is at z 8 and the agent halts 2 short of it, at z 6. That is 4 units from its
  // start, little more than a second of walking, so five seconds leave time to settle.
  EXPECT_NEAR(agent.RemainingDistance(), 2.0f, 0.1f);
  EXPECT_NEAR(agent.GetTransform().Position().z, 6.0f, 0.1f);
  EXPECT_LT(glm::length(agent.Velocity()), 0.05f);
}

TEST_F(NavTest, AgentCrossesALevelOfRampsAndCrates) {
  navtest::SideViewLevel(world, 8, 5);
  NavSurface& surface = Surface();
  surface.layers = LayerMask::Of(0);
  ASSERT_TRUE(surface.BuildNavMesh());
  NavAgent& agent = Agent({0, 0, 1});
  const glm::vec3 goal{0, navtest::PlatformTop(7), navtest::kPitch * 7 + 3};
  ASSERT_TRUE(agent.SetDestination(goal));
  Run(0.5f);
  EXPECT_FALSE(agent.PathPending());
  // A distance this long shows that the path runs on through the level and does not end at the
  // first obstacle.
  EXPECT_GT(agent.RemainingDistance(), 70.0f);
  // Some 75 wu of path past three crates at 3.5 wu/s.
  EXPECT_LT(RunUntil(30.0f, [&] { return Arrived(agent); }), 30.0f);
  EXPECT_LT(glm::distance(agent.GetTransform().Position(), goal), 0.2f);
}

// The chasing enemy's pattern: every frame it sets the destination to the hero, then puts
// itself at the hero's x with the agent's y and z. Either way the agent moves its object,
// the chase must get there.
TEST_F(NavTest, ChaserHeldInTheHerosPlaneReachesTheHero) {
  for (bool agentMovesObject : {true, false}) {
    SCOPED_TRACE(agentMovesObject ? "agent moves the object" : "game moves the object");
    kestrune::testing::TestWorld w;
    navtest::Box(w, "A", {0, -0.5f, 5}, {4, 1, 10});
    navtest::Box(w, "B", {0, 1.5f, 21}, {4, 1, 10});
    navtest::Ramp(w, "Ramp", {0, 0, 10}, {0, 2, 16}, 4);
    ASSERT_TRUE(w.CreateObject("Level").AddComponent<NavSurface>()->BuildNavMesh());
    Object& enemy = w.CreateObject("Enemy");
    // The enemy starts at x -1 while the hero is at 0.8, so the first frame already shifts it
    // sideways by 1.8.
    enemy.GetTransform().SetPosition({-1, 0, 2});
    NavAgent& agent = *enemy.AddComponent<NavAgent>();
    agent.updatePosition = agentMovesObject;
    const glm::vec3 hero{0.8f, 2.0f, 20.0f};
    float t = 0.0f;
    for (; t < 15.0f && glm::distance(enemy.GetTransform().Position(), hero) > 0.3f; t += kDt) {
      w.RunUpdate();
      agent.SetStopped(false);
      // Read before the object is moved below, so y and z come from the agent's last simulated
      // step and only x is replaced by the hero's.
      const glm::vec3 n = agent.NextPosition();
      ASSERT_TRUE(agent.SetDestination(hero));
      // With updatePosition off, this line alone moves the object. With it on, the agent step that
      // follows writes the position as well, and the two must not hold each other back.
      enemy.GetTransform().SetPosition({hero.x, n.y, n.z});
      // This world is outside the fixture's frame loop, so the step is called by hand, after the
      // game's own update as in a frame.
      nav::UpdateAgents(kDt);
      w.EndOfFrame();
    }
    // The way is a little over 18 units, about 5 seconds at 3.5 wu/s, so 15 seconds is ample
    // unless setting the destination each frame stalls the agent.
    EXPECT_LT(t, 15.0f);
    EXPECT_NEAR(enemy.GetTransform().Position().y, 2.0f, 0.15f);
  }
}

}  // namespace
}  // namespace engine
