#include "game/player/camera_zoom.h"

#include <algorithm>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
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
  const float t = std::min(1.0f, 5.0f * engine::Running().Get<engine::Clock>().DeltaTime());
  glm::vec3& offset = transposer->followOffset;
  offset.x += (target - offset.x) * t;
}

void PostProcessingController::ChangePostProcessValue(float value) {
  if (postProcessVolume) postProcessVolume->weight = value;
}

}  // namespace game
