#include "game/game_types.h"
#include "game/slicing/cross_slice_material.h"
#include "game/slicing/slice_controller.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterSlicingTypes() {
  engine::TypeBuilder<SliceController>(
      "SliceController",
      "On the hero: during a dash, splits everything the cut plane's box sweeps through into "
      "two halves that fly off and vanish (hidden boss parts on boss levels); each object once "
      "a dash, and not the pieces the same dash made.")
      .Field(
          "slicedMaterial", &SliceController::slicedMaterial,
          "Material of the cut face of an object without a renderer; an object with one shows its "
          "renderer's material on the cut face.")
      .Field(
          "cutPlane", &SliceController::cutPlane,
          "The cut plane: its position lies on the plane, its forward axis is the cut normal "
          "(up axis for re-cutting pieces); its rotation and local scale (half-extents) shape the "
          "search box.")
      .Field("cutSounds", &SliceController::cutSounds,
             "The sound of a cut, by the cut object's material, else its tag, else the default.")
      .Field("maxLiveHalves", &SliceController::maxLiveHalves,
             "Most halves whole at once: a cut past it starts the oldest half's shrink at once, "
             "so a long fight's debris stays bounded.")
      .Register();
  engine::TypeBuilder<CrossSliceMaterial>("CrossSliceMaterial",
                                          "Marks a cut-face material; no behaviour.")
      .Register();
}

}  // namespace game
