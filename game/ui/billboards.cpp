/*
 * Turns an object toward the main camera at each physics step, and removes an object once a delay
 * set at its start has run out.
 */
#include "game/ui/billboards.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/time/tween.h"

namespace game {

void LookAtCamera::Start() {
  // Looked up once: with no main camera at this point mainCam keeps its earlier value.
  if (engine::Camera* cam = engine::Camera::Main()) mainCam = &cam->GetObject();
}

void LookAtCamera::FixedUpdate() {
  if (engine::Object* cam = mainCam.Get())
    GetTransform().LookAt(cam->GetTransform().Position(), {0, 1, 0});
}

void DelayedDestroy::Start() {
  engine::Running().Get<engine::TweenService>().Invoke(*this, "Destroyer", timer);
}

void DelayedDestroy::Destroyer() { GetWorld().Destroy(&GetObject()); }

}  // namespace game
