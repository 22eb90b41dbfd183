/*
 * Keeps an object facing the camera that was the main one at its start; without a camera its
 * rotation is left alone.
 */
#include "game/ui/look_at_camera.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace game {

void LookAtCamera::Start() {
  if (engine::Camera* cam = engine::Camera::Main()) mainCam = &cam->GetObject();
}

void LookAtCamera::FixedUpdate() {
  if (engine::Object* cam = mainCam.Get())
    GetTransform().LookAt(cam->GetTransform().Position(), {0, 1, 0});
}

}  // namespace game
