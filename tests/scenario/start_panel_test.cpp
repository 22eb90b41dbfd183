// The start panel as a newcomer first sees it on every level.

#include <algorithm>
#include <string>

#include "game/player/player_input.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

// The hero's body as its collider holds it: 1.8 tall from the feet, 0.3 either side.
engine::ui::Rect HeroOnScreen(engine::Object& hero) {
  const engine::Camera* camera = engine::Camera::Main();
  const glm::vec3 feet = hero.GetTransform().Position();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (float y : {0.0f, 1.8f})
    for (float z : {-0.3f, 0.3f}) {
      const glm::vec2 p(camera->WorldToScreenPoint(feet + glm::vec3(0.0f, y, z)));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  return {lo, hi};
}

// The glyphs a label draws, not its rect: a rect may overlap what the letters leave free.
engine::ui::Rect DrawnText(engine::ui::Text& text) {
  engine::OverlayList quads;
  text.BuildQuads(quads, glm::vec4(1.0f));
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const engine::OverlayQuad& q : quads.Quads()) {
    lo = glm::min(lo, q.min);
    hi = glm::max(hi, q.max);
  }
  return {lo, hi};
}

// The hint once ran onto a second line right over the hero's head.
TEST(StartPanel, TheHintNeverCoversTheHero) {
  for (int level = 1; level < SceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = level});
    ASSERT_TRUE(run.Started());
    // Chain-of-cuts levels have no PlayerInput, so wait for the scene itself.
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveBuildIndex() == level; }, 20));
    run.Frames(60);  // the hero has landed; the panel waits for the first touch
    engine::World& world = run.App().GetWorld();
    engine::Object* hint = world.FindObject("Canvas/StartPanel/Hint");
    engine::Object* hero = world.FindObject("Hero");
    ASSERT_TRUE(hint && hero && engine::Camera::Main());
    auto* text = hint->GetComponent<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    const engine::ui::Rect drawn = DrawnText(*text);
    const engine::ui::Rect body = HeroOnScreen(*hero);
    ASSERT_LT(drawn.min.y, drawn.max.y) << "the hint draws something";
    const bool overlap = drawn.min.x < body.max.x && body.min.x < drawn.max.x &&
                         drawn.min.y < body.max.y && body.min.y < drawn.max.y;
    EXPECT_FALSE(overlap) << "'" << text->text << "' draws down to " << drawn.min.y
                          << " px; the hero spans " << body.min.y << " to " << body.max.y << " px";
  }
}

// A press on a button is the button's: it once also started a swipe and the hero dashed.
TEST(StartPanel, ATapOnASoundSwitchNeitherAimsNorDashes) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  run.Frames(30);
  engine::Object* music = run.App().GetWorld().FindObject("Canvas/StartPanel/MusicSwitch");
  ASSERT_NE(music, nullptr);
  auto* button = music->GetComponent<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  game::PlayerInput* player = run.Player();
  const glm::vec3 before = player->GetTransform().Position();
  const size_t timeScaleWrites = run.Events("timeScale").size();
  run.Click(*button);
  run.Frames(60);
  EXPECT_TRUE(player->canDraw);
  EXPECT_FALSE(player->inputReleased);
  EXPECT_NEAR(glm::distance(player->GetTransform().Position(), before), 0.0f, 0.05f);
  EXPECT_EQ(run.Events("timeScale").size(), timeScaleWrites);
}

// The start panel hands the first release to the hero's aim handling; the hero's own step in
// that frame neither handles it again nor counts the frame into the cool-down, as no other
// release frame does, whichever of the two runs first.
TEST(StartPanel, TheFirstReleaseIsHandledOnceAndItsFrameIsNotPartOfTheCoolDown) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1, .logLevel = engine::LogLevel::Debug});
  ASSERT_TRUE(run.WaitForLevel(1));
  run.Down(GameRun::StarterPoint());
  run.Frames(3);
  run.Up(GameRun::StarterPoint());
  game::PlayerInput* player = run.Player();
  ASSERT_FALSE(player->canDraw);
  EXPECT_EQ(player->timer, 0.0f);
  int releases = 0;
  for (const json& e : run.Events("log")) releases += e["text"] == "Anim Speed: 1";
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace scenario
