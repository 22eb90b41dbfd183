#pragma once
// What every cut shows besides its halves and its sound: a hit-stop (the game nearly stops for a
// few frames of real time, through a hold of the clock, so neither the aim's slow motion nor
// the pause panel is touched) and a glow on the new cut faces (CapFlash). On the hero, beside
// its SliceController, which tells it of each cut.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace game {

class CutFeedback : public engine::Component {
 public:
  /// How long a cut holds the game nearly still. [>= 0] [s] real time
  float hitStopSeconds = 0.065f;
  /// The pace during the hit-stop. [0..1]
  float hitStopTimeScale = 0.05f;
  /// Glow added to a fresh cut face, fading to its cut material. [linear rgb]
  glm::vec3 flashColor{2.4f, 2.0f, 1.4f};
  /// How long the cut face's glow takes to fade. [>= 0] [s] real time
  float flashSeconds = 0.45f;

  /// A new dash: every object it cuts may stop the game once again.
  void BeginDash();
  /// The slicer dealt with `hit`, tagged `tagBefore` until the cut. The first cut of an object
  /// in a dash stops the game, unless a stop already runs; a piece of an earlier cut does not.
  void OnCut(engine::Object& hit, std::string_view tagBefore);
  /// A fresh half: its cut face glows.
  void FlashCap(engine::Object& half) const;
  /// Hit-stops started since the level began.
  int HitStops() const { return hitStops_; }

 private:
  std::vector<engine::Ref<engine::Object>> stoppedThisDash_;
  double stopEndsAt_ = -1.0;  // real time the running stop ends at
  int hitStops_ = 0;
};

}  // namespace game
