/*
 * Drives one drag-and-release through a row of sliceable cubes and prints what each frame of the
 * cut did. The scene is built first, then the gesture runs until the player's canCut turns true,
 * and a loop follows the hero until it turns false again. Reaching canCut is the one thing
 * asserted; mesh counts, bursts, coins and haptic pulses go to standard output for reading.
 */
#include "game/economy/shop.h"
#include "hero_fixture.h"
#include "platform/core/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace game::testing {
namespace {

using Probe = HeroFixture;
const glm::vec2 kPress{270.0f, 585.0f};

struct Rec : engine::Haptics {
  std::vector<engine::HapticOptions> got;
  std::vector<double> at;
  // Must be set before the first Pulse, which reads the game time through it.
  engine::Clock* c = nullptr;
  void Pulse(engine::HapticKind, const engine::HapticOptions& o) override { got.push_back(o); at.push_back(c->GameTime()); }
};

TEST_F(Probe, Many) {
  auto rec = std::make_unique<Rec>();
  // Keeps a way to read the recording after ownership moves to the device layer.
  Rec* r = rec.get();
  r->c = &clock;
  engine::device::SetHaptics(std::move(rec));
  auto* shop = world.CreateObject("Shop").AddComponent<Shop>();
  shop->_inventory = player->_inventory;
  engine::Object& plane = world.CreateObject("CutPlane", &hero->GetTransform());
  plane.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  plane.GetTransform().SetLocalEulerAngles({0, 90, 0});
  slicer->cutPlane = &plane;
  engine::Object& burst = world.CreatePrototype("Burst");
  player->hitPrefab = burst.AddComponent<engine::ParticleSystem>();
  StartDirectly();
  // Unit length (0.64 + 0.36 = 1), so the factors below are true distances.
  const glm::vec3 direction(0.0f, 0.8f, 0.6f);
  const glm::vec3 p = hero->GetTransform().Position();
  for (int i = 0; i < 12; ++i) {
    engine::Object& o = world.CreateObject("C" + std::to_string(i));
    o.tag = "Sliceable";
    o.layer = kSliceLayer;
    // Centres lie 0.45 apart, from 0.3 for the first cube to 5.25 for the twelfth.
    o.GetTransform().SetPosition(p + direction * (0.3f + 0.45f * i));
    o.GetTransform().SetLocalScale(glm::vec3(0.3f));
    o.AddComponent<engine::MeshFilter>()->mesh = engine::MakeCube();
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::BoxCollider>();
  }
  Frame();
  Down(kPress);
  Move(kPress + glm::vec2(60.0f, 80.0f));
  Frame();
  Up(kPress + glm::vec2(60.0f, 80.0f));
  ASSERT_TRUE(HoldUntil([&] { return player->canCut; }));
  double strike = clock.GameTime();
  std::vector<int64_t> cutFrames;
  int coins = player->_inventory->coins;
  while (player->canCut) {
    // Taken before the frame so that a changed mesh count marks it as a cut frame.
    size_t before = world.FindAll<engine::MeshFilter>().size();
    Frame();
    auto hits = engine::physics::OverlapBox(plane.GetTransform().Position(), plane.GetTransform().LocalScale(), plane.GetTransform().Rotation(), player->sliceLayer);
    glm::vec3 hp = hero->GetTransform().Position();
    std::printf("t=%.3f frame %lld hero (%.2f %.2f %.2f) meshes %zu->%zu inbox %zu coins %d\n", clock.GameTime(), (long long)clock.FrameCount(), hp.x, hp.y, hp.z, before, world.FindAll<engine::MeshFilter>().size(), hits.size(), player->_inventory->coins);
    if (world.FindAll<engine::MeshFilter>().size() != before) cutFrames.push_back(clock.FrameCount());
  }
  double end = clock.GameTime();
  Frames(60);
  int bursts = 0;
  // Matches names that start with "Burst", so a suffix after it does not matter.
  for (auto* ps : world.FindAll<engine::ParticleSystem>()) bursts += ps->GetObject().name.rfind("Burst", 0) == 0;
  int expected = 0;
  // Counts cut frames whose number divides by five: frames 10, 12 and 15 give 2.
  for (auto f : cutFrames) expected += f % 5 == 0;
  std::printf("cut frames %zu, bursts %d expected %d, coins %d, pulses %zu strike %.3f end %.3f\n", cutFrames.size(), bursts, expected,
              player->_inventory->coins, r->got.size(), strike, end);
  for (size_t i = 0; i < r->at.size(); ++i) std::printf(" pulse at %.3f fb=%d rumble=%d idx=%d\n", r->at[i], r->got[i].fallbackToVibration, r->got[i].rumbleController, r->got[i].controllerIndex);
  for (auto& l : logs) if (l.rfind("Begin", 0) != 0) std::printf("log: %s\n", l.c_str());
}

}  // namespace
}  // namespace game::testing
