/*
 * Sets the volume's blend weight, and does nothing without a volume.
 */
#include "game/player/post_processing_controller.h"

namespace game {

void PostProcessingController::ChangePostProcessValue(float value) {
  if (postProcessVolume) postProcessVolume->weight = value;
}

}  // namespace game
