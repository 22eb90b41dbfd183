#include "game/slicing/cap_flash.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/time/clock.h"

namespace game {

void CapFlash::Begin(const glm::vec3& glow, float seconds) {
  renderer_ = GetObject().GetComponent<engine::MeshRenderer>();
  engine::MeshRenderer* renderer = renderer_.Get();
  if (!renderer || renderer->materials.empty() || !renderer->materials.back() || seconds <= 0.0f) {
    GetWorld().Destroy(this);
    return;
  }
  cut_ = renderer->materials.back();
  glow_ = std::make_shared<engine::Material>(*cut_);
  glow_->id.clear();  // a copy of no file: nothing may take it for the cut material
  renderer->materials.back() = glow_;
  colour_ = glow;
  seconds_ = seconds;
  age_ = 0.0f;
  Apply();
}

void CapFlash::Update() {
  if (!glow_) return;
  age_ += engine::Running().Get<engine::Clock>().UnscaledDeltaTime();
  if (age_ >= seconds_) {
    Finish();
    return;
  }
  Apply();
}

void CapFlash::Apply() {
  const float t = std::clamp(age_ / seconds_, 0.0f, 1.0f);
  // Bright at once and for a while, as the halves part, then cooling quickly at the end.
  strength_ = 1.0f - t * t;
  glow_->emission = cut_->emission + colour_ * strength_;
  glow_->baseColor = glm::mix(cut_->baseColor, glm::vec4(1.0f), 0.6f * strength_);
  glow_->baseColor.a = cut_->baseColor.a;
}

void CapFlash::Finish() {
  if (engine::MeshRenderer* renderer = renderer_.Get())
    if (!renderer->materials.empty() && renderer->materials.back() == glow_)
      renderer->materials.back() = cut_;
  glow_.reset();
  strength_ = 0.0f;
  if (!IsDestroying()) GetWorld().Destroy(this);
}

}  // namespace game
