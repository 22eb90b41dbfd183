#include "game/slicing/cut_feedback.h"

#include <algorithm>

#include "game/rules/tags.h"
#include "game/slicing/cap_flash.h"
#include "platform/core/engine_context.h"
#include "platform/time/clock.h"

namespace game {

void CutFeedback::BeginDash() { stoppedThisDash_.clear(); }

void CutFeedback::OnCut(engine::Object& hit, std::string_view tagBefore) {
  // Debris cut again is no new hit; a dash through a pile would stutter.
  if (tagBefore == tags::kHull) return;
  const bool seen =
      std::any_of(stoppedThisDash_.begin(), stoppedThisDash_.end(),
                  [&hit](const engine::Ref<engine::Object>& o) { return o.Get() == &hit; });
  if (seen) return;
  stoppedThisDash_.emplace_back(&hit);
  engine::Clock& clock = engine::Running().Get<engine::Clock>();
  // Two cuts in one stop are one stop: the second object was reached inside it.
  if (hitStopSeconds <= 0.0f || clock.RealTime() < stopEndsAt_) return;
  clock.Hold(hitStopTimeScale, hitStopSeconds, /*heard=*/false);
  stopEndsAt_ = clock.RealTime() + hitStopSeconds;
  ++hitStops_;
}

void CutFeedback::FlashCap(engine::Object& half) const {
  if (flashSeconds <= 0.0f) return;
  half.AddComponent<CapFlash>()->Begin(flashColor, flashSeconds);
}

}  // namespace game
