#include "game/ui/way_point.h"

#include <string>

#include "game/player/player_input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace game {
namespace {

// Low bound tested first, so a marker wider than the screen sits on the left edge.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

void WayPoint::Start() {
  if (!target) target = &GetObject();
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
    const engine::ui::Rect rect = marker->GetPixelAdjustedRect();
    const int screenW = engine::screen::Width();
    const float W = static_cast<float>(screenW);
    const float H = static_cast<float>(engine::screen::Height());
    const float halfW = rect.Width() * 0.5f;
    const float halfH = rect.Height() * 0.5f;
    const float minX = halfW, maxX = W - halfW;
    const float minY = halfH, maxY = H - halfH;

    const glm::vec3 targetPos = followed->GetTransform().Position();
    const glm::vec3 p = cam->WorldToScreenPoint(targetPos + offset);

    // A target behind the carrier projects mirrored, so it is pinned to the far edge instead.
    // The threshold is the whole-pixel half width: 540 on a 1081-pixel screen.
    const float d =
        glm::dot(targetPos - carrier.GetTransform().Position(), carrier.GetTransform().Forward());
    float x = p.x;
    if (d < 0.0f) x = p.x < static_cast<float>(screenW / 2) ? maxX : minX;

    x = Clamp(x, minX, maxX);
    const float y = Clamp(p.y, minY, maxY);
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
