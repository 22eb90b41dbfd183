// Emission counts from content: a huge rate or burst converted past an int (undefined
// behaviour the sanitizers stop on); the cap holds and nothing negative is emitted.

#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

TEST(ParticleSystem, EmissionOfAnySizeStaysWithinTheCap) {
  const struct {
    const char* name;
    float rate;
    float burst;
    std::size_t expected;  // live particles after half a second
  } cases[] = {
      {"an ordinary rate", 20.0f, 0.0f, 10},
      {"the largest float as a rate", 3.4e38f, 0.0f, 50},
      {"the largest float as a burst", 0.0f, 3.4e38f, 50},
      {"a negative rate and burst", -1e30f, -1e30f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kestrune::testing::TestWorld world;
    auto* particles = world.CreateObject("Sparks").AddComponent<ParticleSystem>();
    particles->rateOverTime = c.rate;
    particles->maxParticles = 50;
    particles->startLifetime = {10.0f, 10.0f};
    if (c.burst != 0.0f) particles->bursts = {{0.0f, c.burst}};
    particles->Play();
    for (int frame = 0; frame < 30; ++frame) particles->Simulate(1.0f / 60.0f);
    EXPECT_EQ(particles->Particles().size(), c.expected);
  }
}

}  // namespace
}  // namespace engine
