#include "game/ui/way_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/player/player_input.h"
#include "game_frame_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {
namespace {

using engine::Object;

// The level's side view: the camera at x = -16 looks along +x at the plane x = 0.
class WayPointTest : public testing::GameFrameFixture {
 protected:
  WayPointTest() {
    Object& camObject = world.CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    cam = camObject.AddComponent<engine::Camera>();
    camObject.GetTransform().SetPosition({-16, 0, 0});
    camObject.GetTransform().LookAt({0, 0, 0});

    Object& heroObject = world.CreateObject("Hero");
    hero = heroObject.AddComponent<PlayerInput>();
    hero->SetEnabled(false);  // only its position is read here

    Object& canvas = world.CreateObject("EnemyCanvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::RectTransform>();
    Object& marker = world.CreateObject("Marker", &canvas.GetTransform());
    marker.AddComponent<engine::ui::RectTransform>()->sizeDelta = {60, 40};
    image = marker.AddComponent<engine::ui::Image>();
    Object& label = world.CreateObject("Meter", &marker.GetTransform());
    label.AddComponent<engine::ui::RectTransform>()->sizeDelta = {60, 40};  // on the marker
    meter = label.AddComponent<engine::ui::Text>();

    Object& enemy = world.CreateObject("Enemy");
    carrier = &enemy;
    point = enemy.AddComponent<WayPoint>();
    point->img = image;
    point->meter = meter;
  }

  glm::vec2 MarkerAt() const { return glm::vec2(image->GetTransform().Position()); }
  /// A world point in the level plane that projects to `screen` pixels.
  glm::vec3 OnScreen(glm::vec2 screen) const {
    engine::Ray ray = cam->ScreenPointToRay(screen);
    return ray.GetPoint((0.0f - ray.origin.x) / ray.direction.x);
  }

  engine::Camera* cam;
  PlayerInput* hero;
  engine::ui::Image* image;
  engine::ui::Text* meter;
  Object* carrier;
  WayPoint* point;
};

TEST_F(WayPointTest, EmptyTargetFollowsTheCarrierWithItsOffset) {
  carrier->GetTransform().SetPosition(OnScreen({200, 700}));
  point->offset = {0, 1, 0};
  Frame();
  EXPECT_EQ(point->target.Get(), carrier);
  glm::vec3 projected = cam->WorldToScreenPoint(carrier->GetTransform().Position() + point->offset);
  EXPECT_NEAR(MarkerAt().x, projected.x, 1e-3);
  EXPECT_NEAR(MarkerAt().y, projected.y, 1e-3);
  EXPECT_EQ(image->GetTransform().Position().z, 0.0f);
  EXPECT_GT(MarkerAt().y, 700.5f);  // the offset lifts it
}

TEST_F(WayPointTest, OffScreenTargetsPinTheWholeMarkerToTheEdge) {
  // Marker 60 x 40: its centre stays 30 px from the sides and 20 px from top and bottom.
  struct Case {
    glm::vec2 aim;  // where the target projects
    glm::vec2 marker;
  };
  const Case cases[] = {
      {{-900, 500}, {30, 500}}, {{1500, 500}, {510, 500}}, {{300, 5000}, {300, 1150}},
      {{300, -800}, {300, 20}}, {{-50, -50}, {30, 20}},    {{10, 600}, {30, 600}},
  };
  Object& target = world.CreateObject("Target");
  point->target = &target;
  carrier->GetTransform().SetPosition({0, 0, -1000});  // every target ahead of it
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "aim " << c.aim.x << ", " << c.aim.y);
    target.GetTransform().SetPosition(OnScreen(c.aim));
    Frame();
    EXPECT_NEAR(MarkerAt().x, c.marker.x, 1e-2);
    EXPECT_NEAR(MarkerAt().y, c.marker.y, 1e-2);
  }
}

TEST_F(WayPointTest, TargetBehindTheCarrierIsMirroredToTheOppositeEdge) {
  // The carrier faces +z; a target at lower z is behind it.
  Object& target = world.CreateObject("Target");
  point->target = &target;
  struct Case {
    int screenWidth;
    float aimX;
    float markerX;
  };
  const Case cases[] = {
      {540, 100.0f, 510.0f},   // left half: right edge
      {540, 400.0f, 30.0f},    // right half: left edge
      {1081, 540.25f, 30.0f},  // the threshold is 1081 div 2 = 540, not 540.5
      {1081, 539.75f, 1051.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screenWidth << " px, aim x " << c.aimX);
    engine::screen::Reset(c.screenWidth, 1170);
    glm::vec3 aimed = OnScreen({c.aimX, 600});
    carrier->GetTransform().SetPosition(aimed + glm::vec3(0, 0, 3));
    target.GetTransform().SetPosition(aimed);
    Frame();
    EXPECT_EQ(MarkerAt().x, c.markerX);
    EXPECT_NEAR(MarkerAt().y, 600.0f, 1e-2);
  }
}

TEST_F(WayPointTest, LabelShowsTheHerosWholeMetresToTheCarrier) {
  // Target and offset are far away; only the carrier counts.
  Object& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({0, 40, 40});
  point->target = &target;
  point->offset = {0, 9, 0};
  struct Case {
    glm::vec3 hero;
    const char* text;
  };
  const Case cases[] = {
      {{0, 0, 12.99f}, "12m"}, {{0, 0.6f, 0.6f}, "0m"}, {{0, 3, 4}, "5m"}, {{0, -30, 0}, "30m"}};
  for (const Case& c : cases) {
    hero->GetTransform().SetPosition(c.hero);
    Frame();
    EXPECT_EQ(meter->text, c.text);
  }
}

TEST_F(WayPointTest, MissingMarkerOrLabelIsLeftAlone) {
  point->img = nullptr;
  point->meter = nullptr;
  Frame();
  Frame();
  world.Destroy(&hero->GetObject());
  Frame();
  point->meter = meter;
  meter->text = "kept";
  Frame();
  Frame();
  EXPECT_EQ(meter->text, "kept");  // no hero in the scene: the label keeps what it had
}

TEST_F(WayPointTest, MarkersPinnedToOneEdgeStackClearOfEachOtherAndTheCounters) {
  // Two counters along the top, as the HUD has them; four targets far right at the same height.
  engine::Object& canvas = *world.FindObject("EnemyCanvas");
  std::vector<engine::ui::RectTransform*> counters;
  for (const char* name : {"EnemyCount", "CoinCounter"}) {
    Object& counter = world.CreateObject(name);
    auto* rect = counter.AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {190, 64};
    counters.push_back(rect);
  }
  counters[0]->GetTransform().SetPosition({120, 1120, 0});
  counters[1]->GetTransform().SetPosition({420, 1120, 0});
  carrier->GetTransform().SetPosition({0, 0, -1000});
  Object& target = world.CreateObject("Target");
  target.GetTransform().SetPosition(OnScreen({1500, 1160}));
  point->target = &target;
  std::vector<engine::ui::Image*> images{image};
  std::vector<engine::ui::Text*> labels{meter};
  for (int i = 0; i < 3; ++i) {
    Object& marker = world.CreateObject("Marker", &canvas.GetTransform());
    marker.AddComponent<engine::ui::RectTransform>()->sizeDelta = {60, 40};
    Object& label = world.CreateObject("Meter", &marker.GetTransform());
    auto* labelRect = label.AddComponent<engine::ui::RectTransform>();
    labelRect->anchoredPosition = {0, -44};
    labelRect->sizeDelta = {80, 36};
    Object& enemy = world.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0, 0, -1000});
    WayPoint* other = enemy.AddComponent<WayPoint>();
    other->img = marker.AddComponent<engine::ui::Image>();
    other->meter = label.AddComponent<engine::ui::Text>();
    other->target = &target;
    images.push_back(other->img.Get());
    labels.push_back(other->meter.Get());
  }
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    std::vector<glm::vec2> at;
    for (size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame << ", marker " << i);
      at.push_back(glm::vec2(images[i]->GetTransform().Position()));
      const engine::ui::Rect mine = labels[i]->GetPixelAdjustedRect();
      for (engine::ui::RectTransform* counter : counters) {
        const engine::ui::Rect c = counter->GetPixelAdjustedRect();
        EXPECT_FALSE(mine.min.x < c.max.x && c.min.x < mine.max.x && mine.min.y < c.max.y &&
                     c.min.y < mine.max.y);
      }
      for (size_t j = 0; j < i; ++j) {
        const engine::ui::Rect theirs = labels[j]->GetPixelAdjustedRect();
        EXPECT_FALSE(mine.min.x < theirs.max.x && theirs.min.x < mine.max.x &&
                     mine.min.y < theirs.max.y && theirs.min.y < mine.max.y)
            << "over marker " << j;
        EXPECT_LT(at[i].y, at[j].y);  // a stable order down the edge
      }
    }
  }
}

// A long stack once ran off the bottom of the screen: a full edge goes on in a second column,
// and what two columns cannot hold piles on the last slot.
TEST_F(WayPointTest, AStackTooLongForTheEdgeWrapsIntoAColumnInwardAndStaysOnScreen) {
  engine::Object& canvas = *world.FindObject("EnemyCanvas");
  carrier->GetTransform().SetPosition({0, 0, -1000});
  Object& target = world.CreateObject("Target");
  point->target = &target;
  // Marker 60 x 40 with its label 80 x 36 hanging below: 80 x 84 a slot, 13 to a 1170-pixel edge.
  std::vector<engine::ui::Image*> images{image};
  std::vector<engine::ui::Text*> labels{meter};
  meter->Rect()->anchoredPosition = {0, -44};
  meter->Rect()->sizeDelta = {80, 36};
  for (int i = 0; i < 17; ++i) {
    Object& marker = world.CreateObject("Marker", &canvas.GetTransform());
    marker.AddComponent<engine::ui::RectTransform>()->sizeDelta = {60, 40};
    Object& label = world.CreateObject("Meter", &marker.GetTransform());
    auto* labelRect = label.AddComponent<engine::ui::RectTransform>();
    labelRect->anchoredPosition = {0, -44};
    labelRect->sizeDelta = {80, 36};
    Object& enemy = world.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0, 0, -1000});
    WayPoint* other = enemy.AddComponent<WayPoint>();
    other->img = marker.AddComponent<engine::ui::Image>();
    other->meter = label.AddComponent<engine::ui::Text>();
    other->target = &target;
    images.push_back(other->img.Get());
    labels.push_back(other->meter.Get());
  }
  // Along the top a row holds 6 and the first starts at the aim: 3 + 6 slots, then the rest
  // pile on one slot at the second row's end, still on screen.
  struct Case {
    glm::vec2 aim;
    const char* edge;
    size_t apart;  // markers clear of each other
  };
  const Case cases[] = {
      {{1500, 600}, "right", 18}, {{-900, 1100}, "left", 18}, {{270, 5000}, "top", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    target.GetTransform().SetPosition(OnScreen(c.aim));
    Frame();
    Frame();
    std::vector<float> columns;
    for (size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "marker " << i);
      engine::ui::Rect mine = images[i]->GetPixelAdjustedRect();
      const engine::ui::Rect label = labels[i]->GetPixelAdjustedRect();
      mine = {glm::min(mine.min, label.min), glm::max(mine.max, label.max)};
      EXPECT_GE(mine.min.x, 0.0f);
      EXPECT_GE(mine.min.y, 0.0f);
      EXPECT_LE(mine.max.x, 540.0f);
      EXPECT_LE(mine.max.y, 1170.0f);
      for (size_t j = 0; j < i && i < c.apart; ++j) {
        engine::ui::Rect theirs = images[j]->GetPixelAdjustedRect();
        const engine::ui::Rect l = labels[j]->GetPixelAdjustedRect();
        theirs = {glm::min(theirs.min, l.min), glm::max(theirs.max, l.max)};
        EXPECT_FALSE(mine.min.x < theirs.max.x && theirs.min.x < mine.max.x &&
                     mine.min.y < theirs.max.y && theirs.min.y < mine.max.y)
            << "over marker " << j;
      }
      const float column = images[i]->GetTransform().Position().x;
      if (std::find(columns.begin(), columns.end(), column) == columns.end())
        columns.push_back(column);
    }
    if (std::string(c.edge) != "top") {
      EXPECT_EQ(columns.size(), 2u) << "two columns";
    } else {
      EXPECT_EQ(glm::vec2(images.back()->GetTransform().Position()),
                glm::vec2(images[c.apart]->GetTransform().Position()))
          << "the markers past both rows pile on one slot at the row's end";
    }
  }
}

}  // namespace
}  // namespace game
