// What a frame costs headless (null renderer, fixed 1/60 s frames) when the enemies fight back:
// a crowd of melee enemies chasing the hero over one navigation mesh while bullets fly, on the
// real level "Up the Ramps" with its own templates; and the shipped level "Spire Gate" with its
// melee and ranged enemies and a volley of bullets all multiplied by K. Reports the median, the
// 95th percentile and the worst frame in milliseconds.

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/game/game_session.h"
#include "game/enemies/bullet_behavior.h"
#include "game/enemies/melee_enemy.h"
#include "game/enemies/ranged_enemy.h"
#include "game/player/player_input.h"
#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "tests/scenario/level_lookup.h"

namespace {

using kestrune::bench::GameSession;
// Named, so the campaign's order can change under the benchmark.
const int kLevel = scenario::LevelNamed("Up the Ramps");

// `range(0)` melee enemies chasing the hero along the first floor for 1.5 s, and `range(1)`
// bullets in aimed flight toward a point far past the level.
void BM_FightingCrowd(benchmark::State& state) {
  const int melee = static_cast<int>(state.range(0));
  const int bullets = static_cast<int>(state.range(1));
  std::vector<double> ms;
  int chasing = 0;  // summed over the iterations
  for (auto _ : state) {
    state.PauseTiming();
    {
      GameSession session({.level = kLevel});
      engine::World& world = session.App().GetWorld();
      engine::ContentError error;
      engine::Object* fighter =
          engine::content::LoadTemplate("templates/melee_enemy.json", world, error);
      engine::Object* shot = engine::content::LoadTemplate("templates/bullet.json", world, error);
      game::PlayerInput* player = game::PlayerInput::Instance();
      if (!session.Ready() || !fighter || !shot || !player) {
        state.SkipWithError("level 10 or its templates did not load");
        return;
      }
      // Start the level with a tap on the start panel, as a player would.
      engine::Input& input = session.App().GetInput();
      input.PointerDown({270, 500});
      session.Frame();
      input.PointerUp({270, 500});
      session.Frame();

      // The hero waits at the far end of the first floor; the crowd starts 10 to 14 units away
      // and runs at it for the whole measure (close range is a third of 16).
      player->GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
      const glm::vec3 hero = player->GetTransform().Position();
      std::vector<game::MeleeEnemy*> crowd;
      for (int i = 0; i < melee; ++i) {
        const float z = -13.5f + 4.0f * static_cast<float>(i) / static_cast<float>(melee);
        engine::Object& o =
            world.Instantiate(*fighter, glm::vec3(0.0f, 0.0f, z), glm::quat(1, 0, 0, 0));
        if (auto* e = o.GetComponent<game::MeleeEnemy>()) {
          e->radius = 16.0f;
          crowd.push_back(e);
        }
      }
      for (int i = 0; i < bullets; ++i) {
        const float z = hero.z - 3.0f - 0.4f * static_cast<float>(i);
        engine::Object& o =
            world.Instantiate(*shot, glm::vec3(0.0f, 1.0f + 0.05f * i, z), glm::quat(1, 0, 0, 0));
        if (auto* b = o.GetComponent<game::BulletBehavior>()) {
          b->targetPosition = {0.0f, 1.0f, -400.0f};
          b->targetForward = {0.0f, 0.0f, -1.0f};
        }
      }
      session.Frame();
      state.ResumeTiming();
      for (int frame = 0; frame < 90; ++frame) ms.push_back(session.TimedFrame());
      state.PauseTiming();
      // Enemies still in the chase at the end (the crowd queues in the narrow floor).
      for (game::MeleeEnemy* e : crowd)
        if (auto* animator = e->GetObject().GetComponent<engine::anim::Animator>();
            animator && animator->GetBool("Run"))
          ++chasing;
    }
    state.ResumeTiming();
  }
  state.counters["chasing"] =
      static_cast<double>(chasing) / static_cast<double>(state.iterations());
  kestrune::bench::ReportFrames(state, std::move(ms));
}
BENCHMARK(BM_FightingCrowd)
    ->Args({0, 0})
    ->Args({20, 0})
    ->Args({0, 50})
    ->Args({20, 50})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// "Spire Gate" with K times its melee and ranged enemies (each copy a step beside its original,
// on the same floor) and K times ten bullets in flight across the level. Two seconds of play
// after the first touch are timed; the frame's growth with K is what a busy fight costs.
void BM_CrowdedFight(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  static const int level = scenario::LevelNamed("Spire Gate");
  std::vector<double> ms;
  size_t enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      GameSession session({.level = level});
      engine::World& world = session.App().GetWorld();
      engine::ContentError error;
      engine::Object* shot = engine::content::LoadTemplate("templates/bullet.json", world, error);
      game::PlayerInput* player = game::PlayerInput::Instance();
      if (level < 0 || !session.Ready() || !shot || !player) {
        state.SkipWithError("Spire Gate or its bullet did not load");
        return;
      }
      engine::Input& input = session.App().GetInput();
      input.PointerDown({270, 500});
      session.Frame();
      input.PointerUp({270, 500});
      session.Frame();
      std::vector<engine::Object*> originals;
      for (game::MeleeEnemy* e : world.FindAll<game::MeleeEnemy>())
        originals.push_back(&e->GetObject());
      for (game::RangedEnemy* e : world.FindAll<game::RangedEnemy>())
        originals.push_back(&e->GetObject());
      for (int copy = 1; copy < times; ++copy)
        for (engine::Object* o : originals) {
          engine::Transform& t = o->GetTransform();
          const float side = (copy % 2 ? 1.0f : -1.0f) * 0.35f * static_cast<float>((copy + 1) / 2);
          world.Instantiate(*o, t.Position() + glm::vec3(0.0f, 0.05f, side), t.Rotation());
        }
      const glm::vec3 hero = player->GetTransform().Position();
      for (int i = 0; i < 10 * times; ++i) {
        const float z = hero.z + 4.0f + 0.3f * static_cast<float>(i);
        engine::Object& o =
            world.Instantiate(*shot, glm::vec3(0.0f, 1.0f + 0.02f * static_cast<float>(i % 20), z),
                              glm::quat(1, 0, 0, 0));
        if (auto* b = o.GetComponent<game::BulletBehavior>()) {
          b->targetPosition = {0.0f, 1.0f, hero.z + 400.0f};
          b->targetForward = {0.0f, 0.0f, 1.0f};
        }
      }
      enemies = world.FindAll<game::EnemyBehavior>().size();
      session.Frame();
      state.ResumeTiming();
      for (int frame = 0; frame < 120; ++frame) ms.push_back(session.TimedFrame());
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["enemies"] = static_cast<double>(enemies);
  kestrune::bench::ReportFrames(state, std::move(ms));
}
BENCHMARK(BM_CrowdedFight)->Arg(1)->Arg(10)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
