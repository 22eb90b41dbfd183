// The same swipe, timed on the real clock, does the same on a real level at every frame rate:
// the same enemies left and the same coins.

#include <string>
#include <vector>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/flow/result_master.h"
#include "game_run.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"

namespace scenario {
namespace {

struct PointerEvent {
  double t;  // real seconds since the run began
  enum Kind { Down, Move, Up } kind;
  glm::vec2 at;
};

struct Outcome {
  size_t enemiesLeft;
  int coins;
  bool operator==(const Outcome&) const = default;
};

/// Plays `events` on `level` at `fps` until `seconds` of real time, as an input script would.
Outcome Play(int level, int fps, const std::vector<PointerEvent>& events, double seconds) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = level, .frameTime = 1.0f / fps});
  EXPECT_TRUE(run.WaitForLevel(level));
  engine::Clock& clock = run.App().GetClock();
  engine::Input& input = run.App().GetInput();
  size_t next = 0;
  while (clock.RealTime() < seconds) {
    // Everything due by the coming frame's end is latched before it, as the script runner does.
    const double frameEnd = clock.RealTime() + 1.0 / fps;
    for (; next < events.size() && events[next].t <= frameEnd + 1e-9; ++next) {
      const PointerEvent& e = events[next];
      if (e.kind == PointerEvent::Down) input.PointerDown(e.at);
      if (e.kind == PointerEvent::Move) input.PointerMove(e.at);
      if (e.kind == PointerEvent::Up) input.PointerUp(e.at);
    }
    run.Frame();
  }
  return {run.Result()->enemies.size(), run.Save()->Inventory->coins};
}

struct Swipe {
  const char* name;
  std::vector<PointerEvent> events;
};

const Swipe kLevelSwipe{"level",
                        {{0.5, PointerEvent::Down, {270, 585}},
                         {0.6, PointerEvent::Move, {470, 585}},
                         {1.4, PointerEvent::Move, {480, 585}},
                         {1.5, PointerEvent::Up, {480, 585}}}};
const Swipe kSlightlyDown{"slightly down",
                          {{0.5, PointerEvent::Down, {270, 585}},
                           {0.6, PointerEvent::Move, {470, 540}},
                           {1.4, PointerEvent::Move, {480, 530}},
                           {1.5, PointerEvent::Up, {480, 530}}}};
const Swipe kSlightlyUp{"slightly up",
                        {{0.5, PointerEvent::Down, {270, 585}},
                         {0.6, PointerEvent::Move, {470, 630}},
                         {1.4, PointerEvent::Move, {480, 640}},
                         {1.5, PointerEvent::Up, {480, 640}}}};
// A player's swipe that once won level 1 only at 60 frames a second and above: the released
// hero's look up and its upright turns shared the turn by frames, not by physics steps.
const Swipe kPlayersSwipe{"player's slightly up",
                          {{0.5, PointerEvent::Down, {270, 585}},
                           {0.6, PointerEvent::Move, {470, 640}},
                           {1.4, PointerEvent::Move, {520, 650}},
                           {1.5, PointerEvent::Up, {520, 650}}}};
// The drag comes a twentieth of a second after the press, the release as long after it.
const Swipe kQuickFlick{"quick flick",
                        {{0.5, PointerEvent::Down, {270, 585}},
                         {0.55, PointerEvent::Move, {470, 600}},
                         {0.6, PointerEvent::Up, {470, 600}}}};
const Swipe kLongHold{"long hold",
                      {{0.5, PointerEvent::Down, {270, 585}},
                       {0.6, PointerEvent::Move, {470, 600}},
                       {4.0, PointerEvent::Move, {475, 600}},
                       {4.5, PointerEvent::Up, {475, 600}}}};

TEST(SwipeAtFrameRates, TheSameSwipeLeavesTheSameEnemiesAndCoins) {
  const std::vector<int> all{10, 20, 30, 120};
  // At 10 frames a second the flick's drag and release fall in one frame: no held frame sees
  // the drag, and the release keeps the aim of the last one that did.
  const std::vector<int> fromTwenty{20, 30, 120};
  const struct {
    int level;
    const Swipe& swipe;
    const std::vector<int>& rates;
  } cases[] = {
      {1, kLevelSwipe, all},   {1, kSlightlyDown, all}, {1, kSlightlyUp, all},
      {1, kPlayersSwipe, all}, {3, kLevelSwipe, all},   {3, kSlightlyDown, all},
      {3, kSlightlyUp, all},   {3, kLongHold, all},     {3, kQuickFlick, fromTwenty},
      {8, kLevelSwipe, all},   {8, kSlightlyDown, all}, {8, kSlightlyUp, all},
      {8, kPlayersSwipe, all}, {8, kLongHold, all},     {8, kQuickFlick, fromTwenty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.swipe.name);
    const Outcome at60 = Play(c.level, 60, c.swipe.events, 6.0);
    for (int fps : c.rates) {
      const Outcome other = Play(c.level, fps, c.swipe.events, 6.0);
      EXPECT_EQ(other.enemiesLeft, at60.enemiesLeft) << fps << " frames per second";
      EXPECT_EQ(other.coins, at60.coins) << fps << " frames per second";
    }
  }
}

TEST(SwipeAtFrameRates, APlayersSlightlyUpSwipeWinsLevelOneAtEveryFrameRate) {
  for (int fps : {10, 20, 30, 60, 120}) {
    const Outcome outcome = Play(1, fps, kPlayersSwipe.events, 6.0);
    EXPECT_EQ(outcome.enemiesLeft, 0u) << fps << " frames per second";
    EXPECT_GT(outcome.coins, 0) << fps << " frames per second";
  }
}

}  // namespace
}  // namespace scenario
