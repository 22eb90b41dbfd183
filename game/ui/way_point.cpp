#include "game/ui/way_point.h"

#include <iterator>
#include <string>
#include <tuple>

#include "game/player/player_input.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"

namespace game {
namespace {

// Low bound tested first, so a marker wider than the screen sits on the left edge.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

engine::ui::Rect Moved(const engine::ui::Rect& r, glm::vec2 by) { return {r.min + by, r.max + by}; }

// The HUD along the top that a pinned marker must not cover.
constexpr const char* kTopHud[] = {"CoinCounter", "EnemyCount", "PauseButton"};

}  // namespace

engine::ui::Text* MarkerLabel(engine::Object& marker) {
  for (engine::Transform* child : marker.GetTransform().Children())
    if (auto* text = child->GetObject().GetComponent<engine::ui::Text>()) return text;
  return nullptr;
}

void WayPoint::Start() {
  static_assert(std::size(kTopHud) == std::tuple_size_v<decltype(topHud_)>);
  if (!target) target = &GetObject();
  // Looked up once: a name search walks every object, and Update runs each frame. Inactive ones
  // too (the pause button is hidden until play starts); Update takes the first active of a name.
  for (engine::Object* o : GetObject().GetWorld().AllObjects())
    for (std::size_t i = 0; i < topHud_.size(); ++i)
      if (o->name == kTopHud[i])
        if (auto* rect = o->GetComponent<engine::ui::RectTransform>())
          topHud_[i].emplace_back(rect);
}

engine::ui::Rect WayPoint::Extent() {
  // The marker and its label together, relative to the marker's centre.
  engine::ui::Image* marker = img.Get();
  if (!marker) return {};
  engine::ui::Rect r = marker->GetPixelAdjustedRect();
  const glm::vec2 at = r.Center();
  if (engine::ui::Text* label = meter.Get()) {
    const engine::ui::Rect l = label->GetPixelAdjustedRect();
    r.min = glm::min(r.min, l.min);
    r.max = glm::max(r.max, l.max);
  }
  return Moved(r, -at);
}

void WayPoint::Hide() {
  // Switching the image alone would leave the label on screen, still counting.
  if (engine::ui::Image* marker = img.Get()) marker->GetObject().SetActive(false);
}

void WayPoint::Update() {
  engine::Object& carrier = GetObject();
  engine::ui::Image* marker = img.Get();
  engine::Object* followed = target.Get();
  engine::Camera* cam = engine::Camera::Main();
  if (marker && followed && cam) {
    // The marker and its label both stay on screen.
    const engine::ui::Rect extent = Extent();
    const int screenW = engine::screen::Width();
    const float W = static_cast<float>(screenW);
    const float H = static_cast<float>(engine::screen::Height());
    const float minX = -extent.min.x, maxX = W - extent.max.x;
    const float minY = -extent.min.y, maxY = H - extent.max.y;

    const glm::vec3 targetPos = followed->GetTransform().Position();
    const glm::vec3 p = cam->WorldToScreenPoint(targetPos + offset);

    // A target behind the carrier projects mirrored, so it is pinned to the far edge instead.
    // The threshold is the whole-pixel half width: 540 on a 1081-pixel screen.
    const float d =
        glm::dot(targetPos - carrier.GetTransform().Position(), carrier.GetTransform().Forward());
    float x = p.x;
    if (d < 0.0f) x = p.x < static_cast<float>(screenW / 2) ? maxX : minX;

    x = Clamp(x, minX, maxX);
    float y = Clamp(p.y, minY, maxY);
    const bool pinned = x != p.x || y != p.y;
    if (pinned) {
      // Below the counters and the pause button, so they stay readable.
      for (const auto& named : topHud_) {
        engine::ui::RectTransform* counterRect = nullptr;
        for (const auto& candidate : named)
          if (candidate && candidate->GetObject().ActiveInHierarchy()) {
            counterRect = candidate.Get();
            break;
          }
        if (!counterRect) continue;
        const engine::ui::Rect c = counterRect->GetPixelAdjustedRect();
        if (Overlap(Moved(extent, {x, y}), c)) y = c.min.y - extent.max.y;
      }
      // Stacks below the earlier pinned siblings: the canvas order is fixed, so each marker keeps
      // its slot from frame to frame.
      const bool onSide = x == minX || x == maxX;
      engine::Transform* canvas = marker->GetTransform().Parent();
      for (bool moved = true; moved && canvas;) {
        moved = false;
        for (engine::Transform* sibling : canvas->Children()) {
          if (sibling == &marker->GetTransform()) break;
          if (!sibling->GetObject().ActiveInHierarchy()) continue;
          const glm::vec2 other(sibling->Position());
          if (!Overlap(Moved(extent, {x, y}), Moved(extent, other))) continue;
          if (onSide) {
            y = other.y - extent.Height();
          } else {
            x = other.x + extent.Width();
          }
          moved = true;
        }
      }
    }
    marker->GetTransform().SetPosition({x, y, 0.0f});
  }

  engine::ui::Text* label = meter.Get();
  PlayerInput* player = PlayerInput::Instance();
  if (label && player) {
    const float distance =
        glm::distance(player->GetTransform().Position(), carrier.GetTransform().Position());
    label->SetText(std::to_string(static_cast<int>(distance)) + "m");
  }
}

}  // namespace game
