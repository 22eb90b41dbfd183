// Frame overhead of the engine core: the loop's phases over many components, and many routines
// and tweens in flight. Headless frames of 1/60 s, no physics or rendering.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "tests/support/frame_harness.h"

namespace engine {
namespace {

// The app's services and its real frame loop (tests/support/frame_harness.h).
struct Engine : kestrune::testing::FrameHarness {
  void Frame() { RunFrame(1.0f / 60.0f); }
};

// The least a behaviour does: touch its own state in every phase.
class Spinner : public Component {
 public:
  float angle = 0.0f;
  void FixedUpdate() override { angle += 0.5f; }
  void Update() override { angle += 1.0f; }
  void LateUpdate() override { angle -= 0.25f; }
};

void PerItem(benchmark::State& state, int64_t items) {
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Arg: objects, one Spinner each. per_item is the frame time per component.
void BM_FrameWithComponents(benchmark::State& state) {
  Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e.world.CreateObject("Spinner").AddComponent<Spinner>();
  e.Frame();  // every Start out of the way
  for (auto _ : state) e.Frame();
  if (n > 0) PerItem(state, n);
}
BENCHMARK(BM_FrameWithComponents)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine EveryFrame() {
  for (;;) co_await NextFrame{};
}
Routine LongWait() {
  for (;;) co_await WaitSeconds{1000.0f};
}

// Args: routines, and 0 when each resumes every frame or 1 when each waits on the game clock.
void BM_RoutinesInFlight(benchmark::State& state) {
  Engine e;
  const int n = static_cast<int>(state.range(0));
  const bool waiting = state.range(1) != 0;
  constexpr int kPerOwner = 100;
  std::vector<Component*> owners;
  for (int i = 0; i < (n + kPerOwner - 1) / kPerOwner; ++i)
    owners.push_back(e.world.CreateObject("Owner").AddComponent<Spinner>());
  for (int i = 0; i < n; ++i)
    StartRoutine(*owners[i / kPerOwner], waiting ? LongWait() : EveryFrame());
  e.Frame();
  for (auto _ : state) e.Frame();
  PerItem(state, n);
  state.SetLabel(waiting ? "waiting on game seconds" : "resumed every frame");
}
BENCHMARK(BM_RoutinesInFlight)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// Args: tweens, and 0 for a move tween per object or 1 for value tweens with no target.
void BM_TweensInFlight(benchmark::State& state) {
  Engine e;
  const int n = static_cast<int>(state.range(0));
  const bool values = state.range(1) != 0;
  auto sink = std::make_unique<float[]>(n);
  for (int i = 0; i < n; ++i) {
    if (values) {
      float* v = &sink[i];
      e.tweens.Value([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f, TimeKind::Game);
    } else {
      Transform& t = e.world.CreateObject("Mover").GetTransform();
      e.tweens.Move(t, {0, 0, 1000}, 1e6f, TimeKind::Game);
    }
  }
  e.Frame();
  for (auto _ : state) e.Frame();
  PerItem(state, n);
  state.SetLabel(values ? "value tweens" : "move tweens");
}
BENCHMARK(BM_TweensInFlight)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
