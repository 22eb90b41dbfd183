// The screen as the real levels lay it out: what a player once saw drawn over something else.
// Each test compares what is drawn (the glyphs a label draws, the rects of images) in the scenes
// the level tool writes, at the moments the overlap happened.

#include <algorithm>
#include <string>
#include <vector>

#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "game/economy/slot.h"
#include "game/economy/weapon.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/ui/way_point.h"
#include "game_run.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/number_format.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

using engine::ui::Rect;

constexpr int kBonusLevel = 5;  // Gold Rush: chests against the countdown

bool Meet(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.min.x)) + ", " +
         std::to_string(static_cast<int>(r.min.y)) + ")-(" +
         std::to_string(static_cast<int>(r.max.x)) + ", " +
         std::to_string(static_cast<int>(r.max.y)) + ")";
}

// The glyphs a label draws, not its rect: a rect may overlap what the letters leave free.
Rect DrawnText(engine::ui::Text& text) {
  engine::OverlayList quads;
  text.BuildQuads(quads, glm::vec4(1.0f));
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const engine::OverlayQuad& q : quads.Quads()) {
    lo = glm::min(lo, q.min);
    hi = glm::max(hi, q.max);
  }
  return {lo, hi};
}

/// The object at "Canvas/A/B" whether switched on or not (a search by path finds active ones).
engine::Object* Find(GameRun& run, const std::string& path) {
  engine::Object* object = nullptr;
  for (engine::Object* root : run.App().GetWorld().AllObjects())
    if (!root->GetTransform().Parent() && root->name == path.substr(0, path.find('/')))
      object = root;
  std::size_t from = path.find('/');
  while (object && from != std::string::npos) {
    const std::size_t to = path.find('/', from + 1);
    const std::string name = path.substr(from + 1, to == std::string::npos ? to : to - from - 1);
    engine::Object* next = nullptr;
    for (engine::Transform* child : object->GetTransform().Children())
      if (child->GetObject().name == name) next = &child->GetObject();
    object = next;
    from = to;
  }
  return object;
}

template <class T>
T* At(GameRun& run, const std::string& path) {
  engine::Object* object = Find(run, path);
  T* found = object ? object->GetComponent<T>() : nullptr;
  EXPECT_NE(found, nullptr) << "no " << path;
  return found;
}

Rect RectOf(GameRun& run, const std::string& path) {
  auto* rect = At<engine::ui::RectTransform>(run, path);
  return rect ? rect->GetWorldRect() : Rect{};
}

/// A press and a release on the start panel without a drag: the level starts, the hero stays.
void StartPlay(GameRun& run) {
  run.Down(GameRun::StarterPoint());
  run.Frames(2);
  run.Up(GameRun::StarterPoint());
  run.Frames(2);
}

// The letter pops from twice its size to its own each time the rank changes, and the praise
// with it: at every frame of the pop the letter stays off its praise, the counters and the
// pause button, and on a bonus level off the countdown under the chest counter; the praise,
// at twice its size wider than a phone, stays on screen.
TEST(ScreenLayout, TheRankLetterPopsClearOfItsPraiseTheTopCountersAndTheCountdown) {
  for (int level : {1, kBonusLevel}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = level});
    ASSERT_TRUE(run.WaitForLevel(level));
    StartPlay(run);
    game::RankMaster* rank = run.Rank();
    ASSERT_TRUE(rank && rank->shortText && rank->longText);
    std::vector<std::string> others = {"Canvas/EnemyCount", "Canvas/CoinCounter"};
    if (level == kBonusLevel) others.insert(others.end(), {"Canvas/Timer", "Canvas/TimerBack"});
    // By the game's rules: "D" (Delicious Slice), then "B", then "S" with the longest praise.
    for (const char* tag : {"Chest", "Boss", "Boss"}) {
      SCOPED_TRACE(tag);
      rank->RankPowerUp(tag);
      ASSERT_GT(rank->shortText->Rect()->LossyScale2D().x, 1.9f) << "the pop starts at twice";
      for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Rect letter = DrawnText(*rank->shortText);
        const Rect praise = DrawnText(*rank->longText);
        ASSERT_LT(letter.min.y, letter.max.y) << "the letter draws";
        ASSERT_LT(praise.min.y, praise.max.y) << "the praise draws";
        EXPECT_FALSE(Meet(letter, praise))
            << "'" << rank->shortText->text << "' " << Show(letter) << " over '"
            << rank->longText->text << "' " << Show(praise);
        EXPECT_GE(praise.min.x, 0.0f) << "'" << rank->longText->text << "' " << Show(praise);
        EXPECT_LE(praise.max.x, static_cast<float>(engine::screen::Width()))
            << "'" << rank->longText->text << "' " << Show(praise);
        for (const std::string& path : others) {
          const Rect other = RectOf(run, path);
          EXPECT_FALSE(Meet(letter, other))
              << "letter " << Show(letter) << " over " << path << " " << Show(other);
          EXPECT_FALSE(Meet(praise, other))
              << "praise " << Show(praise) << " over " << path << " " << Show(other);
        }
        if (frame == 0 || frame == 39) {  // where the pause button is, once it shows
          const Rect pause = RectOf(run, "Canvas/PauseButton");
          EXPECT_FALSE(Meet(letter, pause)) << "letter over the pause button";
        }
        run.Frame();
      }
    }
  }
}

// The HUD's rank meter stands where the start panel writes "LEVEL n": it waits for the play.
TEST(ScreenLayout, TheRankMeterWaitsUnderTheStartPanelUntilThePlayStarts) {
  for (int level : {1, kBonusLevel}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = level});
    ASSERT_TRUE(run.WaitForLevel(level));
    run.Frames(30);
    engine::Object* meter = Find(run, "Canvas/RankMeter");
    engine::Object* panel = Find(run, "Canvas/StartPanel");
    ASSERT_TRUE(meter && panel);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FALSE(meter->ActiveInHierarchy()) << "the rank bar shows behind the level's title";
    StartPlay(run);
    EXPECT_TRUE(meter->ActiveInHierarchy()) << "the rank meter comes with the play";
  }
}

// A coin figure of four or more digits once ran into its coin: the box widens away from it. A
// short one on the win panel stood centred with its coin far at the left: the two centre as one.
TEST(ScreenLayout, CoinFiguresKeepClearOfTheirCoinAndReadAsOneGroupWithIt) {
  for (int coins : {45, 450, 999, 9999, 99999}) {
    SCOPED_TRACE(std::to_string(coins) + " coins");
    TempDir dir;
    {
      GameRun first({.save = dir.File("save.db"), .level = 1});
      ASSERT_TRUE(first.WaitForLevel(1));
      first.Save()->Inventory->coins = coins;
      first.Save()->Save();
    }
    GameRun run({.save = dir.File("save.db"), .level = 1, .autoplay = true});
    ASSERT_TRUE(run.WaitForLevel(1));
    run.Frames(2);
    // The counter at the top: the figure stays right of the coin and inside the pill.
    auto* amount = At<engine::ui::Text>(run, "Canvas/CoinCounter/Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text, engine::FormatN0(coins));
    const Rect figure = DrawnText(*amount);
    const Rect icon = RectOf(run, "Canvas/CoinCounter/Icon");
    const Rect back = RectOf(run, "Canvas/CoinCounter/Back");
    EXPECT_GE(figure.min.x, icon.max.x + 6.0f)
        << amount->text << " " << Show(figure) << ", coin " << Show(icon);
    EXPECT_LE(figure.max.x, back.max.x) << "the figure leaves its pill";
    EXPECT_GE(icon.min.x, back.min.x) << "the coin leaves the pill";
    EXPECT_FALSE(Meet(back, RectOf(run, "Canvas/EnemyCount"))) << "the counters meet";

    // The win panel's reward, as it counts up to the same figure.
    game::ResultMaster* result = run.Result();
    ASSERT_TRUE(run.RunUntil([&] { return std::string(result->ResultText()) == "won"; }, 60 * 30));
    run.Frames(150);  // the panel is in and the count done
    result->reward = static_cast<float>(coins);
    run.Frame();
    auto* reward = At<engine::ui::Text>(run, "Canvas/WinPanel/Reward/Amount");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->text, engine::FormatN0(coins));
    const Rect won = DrawnText(*reward);
    const Rect coin = RectOf(run, "Canvas/WinPanel/Reward/Coin");
    EXPECT_GE(won.min.x, coin.max.x + 6.0f)
        << reward->text << " " << Show(won) << ", coin " << Show(coin);
    EXPECT_GT(won.min.x, 0.0f);
    EXPECT_LT(won.max.x, static_cast<float>(engine::screen::Width()));
    EXPECT_LE(won.min.x, coin.max.x + 30.0f)
        << reward->text << " " << Show(won) << " stands apart from its coin " << Show(coin);
    const float middle = 0.5f * (std::min(won.min.x, coin.min.x) + std::max(won.max.x, coin.max.x));
    EXPECT_NEAR(middle, 0.5f * static_cast<float>(engine::screen::Width()), 10.0f)
        << "coin " << Show(coin) << " and " << reward->text << " " << Show(won);
  }
}

// The shop's grid is three slots wide: a two-word name too wide for its slot breaks between its
// words instead of running over the picture, the button or the slot's sides.
TEST(ScreenLayout, SwordNamesFitBetweenTheirPictureAndTheirButton) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  run.Frames(30);
  auto* open = At<engine::ui::Button>(run, "Canvas/StartPanel/ShopButton");
  ASSERT_NE(open, nullptr);
  run.Click(*open);
  run.Frames(40);  // the panel has slid in
  game::Shop* shop = run.Shop();
  ASSERT_TRUE(shop && !shop->slots.empty());
  int twoLines = 0;
  for (const engine::Ref<game::Slot>& ref : shop->slots) {
    game::Slot* slot = ref.Get();
    ASSERT_TRUE(slot && slot->nameLabel && slot->preview && slot->buyButton && slot->equipButton);
    SCOPED_TRACE(slot->nameLabel->text);
    EXPECT_EQ(slot->nameLabel->text, slot->_weapon->_title);
    const Rect name = DrawnText(*slot->nameLabel);
    const Rect box = slot->GetObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect();
    const Rect picture = slot->preview->GetPixelAdjustedRect();
    engine::ui::Button* shown = slot->buyButton->GetObject().ActiveInHierarchy()
                                    ? slot->buyButton.Get()
                                    : slot->equipButton.Get();
    const Rect button =
        shown->GetObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect();
    EXPECT_GE(name.min.x, box.min.x + 2.0f) << Show(name) << " in " << Show(box);
    EXPECT_LE(name.max.x, box.max.x - 2.0f) << Show(name) << " in " << Show(box);
    EXPECT_FALSE(Meet(name, picture)) << Show(name) << " over the picture " << Show(picture);
    EXPECT_FALSE(Meet(name, button)) << Show(name) << " over the button " << Show(button);
    const float line = static_cast<float>(slot->nameLabel->fontSize);
    if (name.Height() > 1.5f * line) {
      ++twoLines;
      EXPECT_NE(slot->nameLabel->text.find(' '), std::string::npos) << "one word on two lines";
    }
  }
  EXPECT_GT(twoLines, 0) << "no name needed its second line: the case is not tried";
}

// A marker over an enemy in view once covered its head: its image and distance label hang
// above the top of the enemy's body, with a gap, on every level that starts with one in view.
TEST(ScreenLayout, AMarkerOverAnEnemyInViewHangsClearAboveItsHead) {
  int checked = 0;
  for (int level : {1, 2, 9, 14}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = level});
    ASSERT_TRUE(run.WaitForLevel(level));
    StartPlay(run);
    run.Frames(20);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float W = static_cast<float>(engine::screen::Width());
    const float H = static_cast<float>(engine::screen::Height());
    for (game::WayPoint* point : run.App().GetWorld().FindAll<game::WayPoint>()) {
      engine::ui::Image* image = point->img.Get();
      engine::ui::Text* meter = point->meter.Get();
      engine::Object* target = point->target.Get();
      if (!image || !meter || !target || !image->GetObject().ActiveInHierarchy()) continue;
      auto* body = target->GetComponent<engine::CapsuleCollider>();
      if (!body) continue;
      const engine::Transform& t = target->GetTransform();
      const glm::vec3 head = camera->WorldToScreenPoint(
          t.TransformPoint(body->Center() + glm::vec3(0, body->Height() * 0.5f, 0)));
      const glm::vec3 feet = camera->WorldToScreenPoint(t.Position());
      // In view, with room above the head for the marker below the top counters.
      if (head.x < 40.0f || head.x > W - 40.0f || feet.y < 0.0f || head.y > H - 320.0f) continue;
      SCOPED_TRACE(target->name);
      Rect marker = image->GetPixelAdjustedRect();
      const Rect label = meter->GetPixelAdjustedRect();
      marker = {glm::min(marker.min, label.min), glm::max(marker.max, label.max)};
      EXPECT_GE(marker.min.y, head.y + 8.0f)
          << "the marker " << Show(marker) << " reaches down to the head at " << head.y;
      EXPECT_NEAR(marker.Center().x, head.x, 30.0f) << "the marker stands over its enemy";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no enemy in view: the case is not tried";
}

// The aim framing can bring the landing ring to the screen's edge, where the markers of the
// enemies out of view stand in a column: it once landed under them. Aimed at full reach each
// way, on levels that start with markers pinned to an edge, the ring stays clear of every one.
TEST(ScreenLayout, TheAimsLandingRingStaysClearOfTheEdgeMarkers) {
  int checked = 0;
  for (int level : {1, 2, 3, 9, 14}) {
    for (glm::vec2 aim :
         {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0.8f, 0.6f), glm::vec2(-0.8f, 0.6f),
          glm::vec2(0.8f, -0.6f), glm::vec2(-0.8f, -0.6f)}) {
      SCOPED_TRACE("level " + std::to_string(level) + " aim (" + std::to_string(aim.x) + ", " +
                   std::to_string(aim.y) + ")");
      TempDir dir;
      GameRun run({.save = dir.File("save.db"), .level = level});
      ASSERT_TRUE(run.WaitForLevel(level));
      StartPlay(run);
      run.Frames(20);
      run.PressAndAim(GameRun::StarterPoint(), aim);
      run.Frames(40);  // the framing has eased out
      game::PlayerInput* player = run.Player();
      ASSERT_NE(player, nullptr);
      engine::LineRenderer* ring = player->aimMarker.Get();
      const engine::Camera* camera = engine::Camera::Main();
      ASSERT_TRUE(ring && camera);
      ASSERT_TRUE(ring->IsActiveAndEnabled()) << "no ring while aiming";
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (int i = 0; i < ring->PositionCount(); ++i) {
        const glm::vec2 at(camera->WorldToScreenPoint(ring->WorldPosition(i)));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
      const Rect landing{lo, hi};
      for (game::WayPoint* point : run.App().GetWorld().FindAll<game::WayPoint>()) {
        engine::ui::Image* image = point->img.Get();
        engine::ui::Text* meter = point->meter.Get();
        if (!image || !meter || !image->GetObject().ActiveInHierarchy()) continue;
        Rect marker = image->GetPixelAdjustedRect();
        const Rect label = meter->GetPixelAdjustedRect();
        marker = {glm::min(marker.min, label.min), glm::max(marker.max, label.max)};
        EXPECT_FALSE(Meet(marker, landing)) << "the ring " << Show(landing) << " under the marker "
                                            << Show(marker) << " of " << point->GetObject().name;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0) << "no marker shown: the case is not tried";
}

// A chain level has no stick hero: its markers' pills once stood empty, without the distance.
TEST(ScreenLayout, ChainLevelMarkersShowTheLeapingHerosDistance) {
  constexpr int kChainLevel = 7;  // Three Steps
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = kChainLevel, .autoplay = true});
  ASSERT_TRUE(run.RunUntil([&] { return run.ActiveBuildIndex() == kChainLevel; }, 20));
  run.Frames(120);  // the checkpoints are being placed; the enemies stand
  int labels = 0;
  for (game::WayPoint* point : run.App().GetWorld().FindAll<game::WayPoint>()) {
    engine::ui::Text* meter = point->meter.Get();
    if (!meter || !meter->GetObject().ActiveInHierarchy()) continue;
    SCOPED_TRACE(point->GetObject().name);
    ASSERT_GE(meter->text.size(), 2u) << "an empty pill";
    EXPECT_EQ(meter->text.back(), 'm');
    ++labels;
  }
  EXPECT_GT(labels, 0);
}

// The markers' overlay lies under the panels: at the level's end its labels showed through the
// loss panel's title. A won level and a lost one both take it off.
TEST(ScreenLayout, TheMarkersLeaveWhenTheLevelEnds) {
  struct Case {
    int level;
    bool autoplay;
    const char* result;
  };
  // Level 9's first fighter stands behind the hero's start and strikes a hero left standing.
  for (const Case& c : {Case{1, true, "won"}, Case{9, false, "lost"}}) {
    SCOPED_TRACE(c.result);
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = c.level, .autoplay = c.autoplay});
    ASSERT_TRUE(run.WaitForLevel(c.level));
    if (!c.autoplay) StartPlay(run);
    engine::Object* markers = Find(run, "EnemyCanvas");
    ASSERT_NE(markers, nullptr);
    EXPECT_TRUE(markers->ActiveInHierarchy());
    game::ResultMaster* result = run.Result();
    // A win comes after the last kill's slow motion, which already ends the game.
    ASSERT_TRUE(
        run.RunUntil([&] { return std::string(result->ResultText()) != "playing"; }, 60 * 30));
    ASSERT_STREQ(result->ResultText(), c.result);
    run.Frame();
    EXPECT_FALSE(markers->ActiveInHierarchy());
  }
}

}  // namespace
}  // namespace scenario
