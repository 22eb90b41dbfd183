#include "game/ui/way_point.h"

#include <iterator>
#include <optional>
#include <string>
#include <tuple>

#include "game/player/alternate_controller.h"
#include "game/player/player_input.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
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

// Space between the top of a body and the bottom of its marker's label. [px]
constexpr float kHeadGap = 12.0f;
// Columns (rows along the top and bottom) a stack of pinned markers fills before the rest pile
// on its last slot: 26 markers a side on a phone, more than a level holds.
constexpr int kStackColumns = 2;

// The highest screen row of a body (its active colliders, triggers left out); none without one.
std::optional<float> ScreenTop(const std::vector<engine::Ref<engine::Collider>>& body,
                               const engine::Camera& cam) {
  std::optional<float> top;
  for (const engine::Ref<engine::Collider>& ref : body) {
    const engine::Collider* collider = ref.Get();
    if (!collider || !collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
    // The middle of the box's top: seen from the side, its near and far edges lie within a
    // pixel or two of it, which the gap covers; a projection a body keeps the frame cheap.
    const engine::Bounds b = collider->WorldBounds();
    const glm::vec3 crown(b.Center().x, b.max.y, b.Center().z);
    const float y = cam.WorldToScreenPoint(crown).y;
    if (!top || y > *top) top = y;
  }
  return top;
}

// Space kept between the aim's landing ring and a pinned marker. [px]
constexpr float kRingGap = 10.0f;

// The landing ring on screen while the player aims, with its gap around it; none otherwise.
std::optional<engine::ui::Rect> AimRing(const engine::Camera& cam) {
  PlayerInput* player = PlayerInput::Instance();
  engine::LineRenderer* ring = player ? player->aimMarker.Get() : nullptr;
  if (!ring || !ring->IsActiveAndEnabled() || ring->PositionCount() < 2) return std::nullopt;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < ring->PositionCount(); ++i) {
    const glm::vec3 s = cam.WorldToScreenPoint(ring->WorldPosition(i));
    if (s.z <= 0.0f) return std::nullopt;
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  return engine::ui::Rect{lo - glm::vec2(kRingGap), hi + glm::vec2(kRingGap)};
}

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
    glm::vec3 p = cam->WorldToScreenPoint(targetPos + offset);
    // Over a body the label hangs clear of the head, whatever the offset says. Its colliders
    // are gathered once a target, not walked every frame.
    if (bodyOf_.Get() != followed) {
      bodyOf_ = followed;
      body_.clear();
      for (engine::Collider* c : followed->GetComponentsInChildren<engine::Collider>(true))
        body_.emplace_back(c);
    }
    if (const std::optional<float> top = ScreenTop(body_, *cam); top && p.z > 0.0f)
      p.y = *top + kHeadGap - extent.min.y;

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
      y = BelowTopHud(extent, x, y);
      // Stacks below the earlier pinned siblings: the canvas order is fixed, so each marker keeps
      // its slot from frame to frame. A full edge goes on in a further column (row) inward.
      const bool onSide = x == minX || x == maxX;
      const float inward = x == maxX ? -1.0f : 1.0f;
      const float downward = y > H * 0.5f ? -1.0f : 1.0f;  // from the top edge or the bottom one
      engine::Transform* canvas = marker->GetTransform().Parent();
      int column = 0;
      bool full = false;  // both columns taken: the rest pile on the last slot
      // Past an obstacle along the stack: below its bottom edge on a side, right of its right
      // edge in a row. Returns whether the marker moved.
      const auto stepPast = [&](const engine::ui::Rect& obstacle) {
        const glm::vec2 before(x, y);
        if (onSide) {
          y = obstacle.min.y - extent.max.y;
          if (y < minY && ++column < kStackColumns) {
            x += inward * extent.Width();
            y = BelowTopHud(extent, x, maxY);
          }
        } else {
          x = obstacle.max.x - extent.min.x;
          if (x > maxX && ++column < kStackColumns) {
            x = minX;
            y += downward * extent.Height();
          }
        }
        if (column >= kStackColumns) {
          x = Clamp(x, minX, maxX);
          y = Clamp(y, minY, maxY);
          full = true;
        }
        // Far from the origin a marker placed just past its sibling can still overlap it by a
        // rounding error; a move that changes nothing must not ask for another pass.
        return glm::vec2(x, y) != before;
      };
      // The aim framing can bring the landing ring to the edge: the stack steps past it too,
      // so the player sees where the dash ends.
      const std::optional<engine::ui::Rect> ring = AimRing(*cam);
      for (bool moved = true; moved && canvas && !full;) {
        moved = ring && Overlap(Moved(extent, {x, y}), *ring) && stepPast(*ring);
        for (engine::Transform* sibling : canvas->Children()) {
          if (full || sibling == &marker->GetTransform()) break;
          if (!sibling->GetObject().ActiveInHierarchy()) continue;
          const glm::vec2 other(sibling->Position());
          if (!Overlap(Moved(extent, {x, y}), Moved(extent, other))) continue;
          moved = stepPast(Moved(extent, other)) || moved;
        }
      }
    }
    marker->GetTransform().SetPosition({x, y, 0.0f});
  }

  engine::ui::Text* label = meter.Get();
  // The hero: the stick's, or on chain levels the one that leaps (its pills stood empty there).
  const engine::Object* hero = nullptr;
  if (PlayerInput* player = PlayerInput::Instance())
    hero = &player->GetObject();
  else if (AlternateController* chain = AlternateController::Instance())
    hero = chain->character.Get();
  if (label && hero) {
    const float distance =
        glm::distance(hero->GetTransform().Position(), carrier.GetTransform().Position());
    label->SetText(std::to_string(static_cast<int>(distance)) + "m");
  }
}

float WayPoint::BelowTopHud(const engine::ui::Rect& extent, float x, float y) const {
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
  return y;
}

}  // namespace game
