/*
 * Eases a virtual camera's follow offset and pan. Zoom and Frame do nothing until Start has filled
 * transposer from cm_Virtual, or while allow is false. Both write the same offset.x, Zoom on game
 * time and Frame on unscaled time; Shake only arms a timer that Frame runs down.
 */
#include "game/player/camera_zoom.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"

namespace game {

void CameraZoom::Start() {
  if (!cm_Virtual) return;
  cm_Virtual->GetObject().SetActive(true);
  transposer = cm_Virtual;
}

void CameraZoom::Zoom(float value) {
  if (!allow || !transposer) return;
  // The lower bound is tested first, so startValue > maxValue always yields startValue.
  float target = value;
  if (target < startValue)
    target = startValue;
  else if (target > maxValue)
    target = maxValue;
  // The cap stops a long frame from overshooting: 0.3 s would give 1.5, and 1 lands on the target.
  const float t = std::min(1.0f, 5.0f * engine::Running().Get<engine::Clock>().DeltaTime());
  glm::vec3& offset = transposer->followOffset;
  offset.x += (target - offset.x) * t;
}

void CameraZoom::Frame(bool aiming, const glm::vec3& hero, const std::vector<glm::vec3>& points) {
  if (!allow || !transposer) return;
  // The camera stands on the side of the follow offset's sign; its distance is the size.
  const float side = startValue < 0.0f ? -1.0f : 1.0f;
  const float nearest = std::abs(startValue);
  float distance = nearest;
  glm::vec3 pan(0.0f);
  if (aiming) {
    // The screen's width runs along z, its height along y.
    glm::vec2 lo(hero.z, hero.y), hi(hero.z, hero.y + heroHeight);
    for (const glm::vec3& p : points) {
      lo = glm::min(lo, glm::vec2(p.z, p.y));
      hi = glm::max(hi, glm::vec2(p.z, p.y));
    }
    const glm::vec2 centre = 0.5f * (lo + hi);
    const glm::vec2 half = 0.5f * (hi - lo) + glm::vec2(margin);
    const float tanHalf = std::tan(glm::radians(0.5f * transposer->fieldOfView));
    const float aspect = static_cast<float>(engine::screen::Width()) /
                         static_cast<float>(std::max(1, engine::screen::Height()));
    // Half an extent divided by the tangent of its half angle is the distance that just fits it;
    // the larger of the two fits both axes.
    const float needed = std::max(half.y / tanHalf, half.x / (tanHalf * aspect));
    // The inner max keeps the clamp's bounds in order: with -16 and -12 both become 16, with -16
    // and -24 the range is 16 to 24.
    distance = std::clamp(needed, nearest, std::max(nearest, std::abs(maxValue)));
    pan = glm::vec3(0.0f, centre.y - (hero.y + 0.5f * heroHeight), centre.x - hero.z);
  }
  const float t = std::min(1.0f, 8.0f * engine::Running().Get<engine::Clock>().UnscaledDeltaTime());
  glm::vec3& offset = transposer->followOffset;
  offset.x += (side * distance - offset.x) * t;
  framingPan_ += (pan - framingPan_) * t;
  glm::vec3 shake(0.0f);
  if (shakeLeft_ > 0.0f) {
    const float real = engine::Running().Get<engine::Clock>().UnscaledDeltaTime();
    shakeLeft_ = std::max(0.0f, shakeLeft_ - real);
    // The strength falls linearly: a 0.4 s shake with 0.1 s left moves at a quarter of its size.
    const float k = shakeTime_ > 0.0f ? shakeLeft_ / shakeTime_ : 0.0f;
    // Two frequencies that do not beat in step: a rattle, not a sway.
    const float phase = 60.0f * (shakeTime_ - shakeLeft_);
    shake = shakeSize_ * k * glm::vec3(0.0f, std::sin(phase * 1.7f), std::sin(phase * 2.3f));
  }
  transposer->pan = framingPan_ + shake;
}

// A new shake replaces the one in progress, and zero or negative seconds end it.
void CameraZoom::Shake(float seconds, float size) {
  shakeLeft_ = shakeTime_ = std::max(0.0f, seconds);
  shakeSize_ = size;
}

}  // namespace game
