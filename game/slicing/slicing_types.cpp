/*
 * Describes the slicing components to the engine's reflection, so each gets a type name, a help
 * text and its tunable fields. RegisterSlicingTypes is one run of builder chains: each opens with
 * a type and its description, may bind field names to member pointers, and closes with Register.
 * No component is created and no cut is made here; the function only hands over descriptions.
 */
#include "game/game_types.h"
#include "game/slicing/cap_flash.h"
#include "game/slicing/cross_slice_material.h"
#include "game/slicing/cut_feedback.h"
#include "game/slicing/slice_controller.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterSlicingTypes() {
  // The bracketed ranges and units are part of the description text; no separate limit is passed
  // with a field. For hullSeparation, a value of 2 sends the upper half up at 1 wu/s and the lower
  // half down at 1 wu/s.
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
      .Field("hullSeparation", &SliceController::hullSeparation,
             "How fast a fresh pair of halves parts along the cut's normal (the upper half up, "
             "the lower down, half of it each), so the glowing cut faces show. [>= 0] [wu/s]")
      .Register();
  // Both durations are in real time, so the slowed game does not stretch them: a stop of 0.05 s at
  // pace 0.1 ends after 0.05 s, where the game clock would take 0.5 s.
  engine::TypeBuilder<CutFeedback>(
      "CutFeedback",
      "On the hero, beside its SliceController: each cut holds the game nearly still for a few "
      "frames (a hit-stop under the aim's slow motion and the pause, which it leaves alone) and "
      "lights the new cut faces, which fade to their cut material.")
      .Field("hitStopSeconds", &CutFeedback::hitStopSeconds,
             "How long the first cut of an object in a dash holds the game, real time; a cut "
             "inside a running stop adds none, nor a piece of an earlier cut. [>= 0] [s]")
      .Field("hitStopTimeScale", &CutFeedback::hitStopTimeScale,
             "The game's pace during the hit-stop. [0..1]")
      .Field("flashColor", &CutFeedback::flashColor,
             "Glow added to a fresh cut face's emission, fading away. [linear rgb]")
      .Field("flashSeconds", &CutFeedback::flashSeconds,
             "How long the cut face's glow takes to fade, real time. [>= 0] [s]")
      .Register();
  // Has no fields of its own, since it is added during play; the glow is tuned through
  // CutFeedback's flashColor and flashSeconds.
  engine::TypeBuilder<CapFlash>("CapFlash",
                                "Added by CutFeedback to a fresh half: its cut face glows and "
                                "fades back to its cut material, then the component goes.")
      .Register();
  engine::TypeBuilder<CrossSliceMaterial>("CrossSliceMaterial",
                                          "Marks a cut-face material; no behaviour.")
      .Register();
}

}  // namespace game
