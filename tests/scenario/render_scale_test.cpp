// The interface at every render scale: when dynamic resolution lowers the 3D picture's
// resolution, the start panel, the shop, the stick and the enemy markers keep their size and
// place on screen, and a tap at the same screen pixel reaches the same element.

#include <cmath>
#include <map>
#include <string>

#include "game/economy/shop.h"
#include "game/economy/slot.h"
#include "game/ui/way_point.h"
#include "game_run.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace scenario {
namespace {

using engine::ui::Rect;

// Screen pixels of the level's start panel at its 540 x 1170 layout.
constexpr glm::vec2 kSwordsButton{270.0f, 140.0f};  // anchored at (0.5, 0.12)
constexpr glm::vec2 kShopClose{270.0f, 70.0f};      // anchored at (0.5, 0.06)

std::string PathOf(const engine::Object& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetObject().name + "/" + path;
  return path;
}

/// Every shown interface element's rectangle on screen, by its path in the scene.
std::map<std::string, Rect> Layout(GameRun& run) {
  std::map<std::string, Rect> out;
  for (engine::ui::RectTransform* rt : run.App().GetWorld().FindAll<engine::ui::RectTransform>())
    if (rt->GetObject().ActiveInHierarchy()) out[PathOf(rt->GetObject())] = rt->GetWorldRect();
  return out;
}

/// What a player sees and reaches at one render scale.
struct Seen {
  std::map<std::string, Rect> startPanel, shopOpen, aiming;
  bool shopOpened = false, shopClosed = false;
  glm::vec2 stick{0.0f};
  int markers = 0;
};

Seen PlayAt(float scale) {
  Seen seen;
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  EXPECT_TRUE(run.Started());
  EXPECT_TRUE(run.WaitForLevel(1));
  // What dynamic resolution asks for on a slow phone: its base of 539 x 1169, scaled.
  engine::screen::SetResolution(static_cast<int>(scale * 539.0f), static_cast<int>(scale * 1169.0f),
                                true);
  run.Frames(2);
  EXPECT_EQ(engine::screen::ResolutionWidth(), static_cast<int>(scale * 539.0f));
  seen.startPanel = Layout(run);

  // The shop panel is switched off until opened: reached through the shop's first slot.
  game::Shop* shopper = run.Shop();
  EXPECT_TRUE(shopper && !shopper->slots.empty() && shopper->slots[0]);
  if (!shopper || shopper->slots.empty() || !shopper->slots[0]) return seen;
  engine::Object* shop = &shopper->slots[0]->GetTransform().Parent()->GetObject();
  run.Down(kSwordsButton);
  run.Up(kSwordsButton);
  run.Frames(30);  // the panel's animation
  seen.shopOpened = shop->ActiveInHierarchy();
  seen.shopOpen = Layout(run);
  run.Down(kShopClose);
  run.Up(kShopClose);
  run.Frames(30);
  seen.shopClosed = !shop->ActiveInHierarchy();

  // Press on the start panel and drag up and to the right: the stick and the markers show.
  run.Down(GameRun::StarterPoint());
  run.Move(GameRun::StarterPoint() + glm::vec2(40.0f, 30.0f));
  run.Move(GameRun::StarterPoint() + glm::vec2(60.0f, 90.0f));
  run.Frames(3);
  if (engine::ui::Joystick* stick = run.Stick()) seen.stick = stick->InputVector();
  for (game::WayPoint* w : run.App().GetWorld().FindAll<game::WayPoint>())
    if (w->img && w->img->GetObject().ActiveInHierarchy()) ++seen.markers;
  seen.aiming = Layout(run);
  return seen;
}

std::string Text(const Rect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") to (" +
         std::to_string(r.max.x) + ", " + std::to_string(r.max.y) + ")";
}

void ExpectSameLayout(const std::map<std::string, Rect>& got,
                      const std::map<std::string, Rect>& want, const char* moment) {
  SCOPED_TRACE(moment);
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [path, rect] : want) {
    auto it = got.find(path);
    ASSERT_NE(it, got.end()) << path;
    EXPECT_EQ(Text(it->second), Text(rect)) << path;
  }
}

TEST(RenderScale, TheInterfaceKeepsItsLayoutAndTapsReachTheSameElementsAtEveryScale) {
  const Seen full = PlayAt(1.0f);
  ASSERT_TRUE(full.shopOpened) << "a tap on the Swords button opens the shop";
  ASSERT_TRUE(full.shopClosed) << "a tap on Close shuts it";
  ASSERT_GT(glm::length(full.stick), 0.3f) << "the stick follows the drag";
  ASSERT_GT(full.markers, 0) << "the enemies' markers show once the level starts";
  // The Swords button lies where the taps go, fully on screen.
  const Rect swords = full.startPanel.at("Canvas/StartPanel/ShopButton");
  EXPECT_TRUE(swords.Contains(kSwordsButton));
  EXPECT_TRUE(full.shopOpen.at("Canvas/ShopPanel/Close").Contains(kShopClose));

  for (float scale : {0.75f, 0.5f}) {
    SCOPED_TRACE(::testing::Message() << "render scale " << scale);
    const Seen seen = PlayAt(scale);
    EXPECT_TRUE(seen.shopOpened);
    EXPECT_TRUE(seen.shopClosed);
    EXPECT_EQ(seen.stick, full.stick);
    EXPECT_EQ(seen.markers, full.markers);
    ExpectSameLayout(seen.startPanel, full.startPanel, "the start panel");
    ExpectSameLayout(seen.shopOpen, full.shopOpen, "the shop open");
    ExpectSameLayout(seen.aiming, full.aiming, "aiming: the stick and the markers");
  }
}

}  // namespace
}  // namespace scenario
