/*
 * Describes the player-side components to the engine's reflection, so that their members can be
 * reached by string name. For each component one builder chain takes the type's name and
 * description, pairs the name of each listed member with a pointer to it, and ends with Register.
 * Two ways of playing meet here: PlayerInput runs single dashes on the hero itself, while
 * AlternateController works from a separate aim anchor, leads the hero along a chain of
 * checkpoints and gets its clip events through PlayerAnimationEvents. The other components serve
 * the camera, the stick and the effects.
 */
#include "game/game_types.h"
#include "game/player/alternate_controller.h"
#include "game/player/camera_zoom.h"
#include "game/player/joystick_screen.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_input.h"
#include "game/player/post_processing_controller.h"
#include "game/player/shape_behavior.h"
#include "game/rules/animator_parameters.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

// The compiler checks the member pointers but not the quoted names. Renaming a C++ member breaks
// the build here until its pointer follows, whereas a mistyped string still compiles and goes
// unnoticed until something looks the name up. Where a help text gives a range or a unit, it
// stands in brackets at the end, as in "[> 0] [wu]".
void RegisterPlayerTypes() {
  // The two layer masks work together: a layer in groundLayer alone is ground and also stops a
  // level or falling dash, while a layer in both is ground for the probe but does not stop the
  // dash. lineLength serves two purposes, so tuning the aim line also changes how far the haptic
  // count reaches. Drives has to list the animator parameters this component sets, because the
  // check described in animator_parameters.h compares that list with the controller's own
  // parameters.
  engine::TypeBuilder<PlayerInput>(
      "PlayerInput",
      "The hero's controller: aim line from the stick, release, dash to the aim end in the plane "
      "x = startX, cuts during the dash. A dash that does not rise slides along groundLayer "
      "geometry outside sliceLayer and stops at a wall; the line shows that route. Needs an "
      "Animator "
      "(parameters \"isGrounded\" and \"Cut\"; "
      "the Cut clip's events call PauseCut then DelayedCut), a Rigidbody, a SliceController and a "
      "CameraZoom on the same object.")
      .Field("_inventory", &PlayerInput::_inventory,
             "Shared inventory; its currentWeapon tints the cut effect.")
      .Field("line", &PlayerInput::line,
             "Aim line: the dash's route from the hero to its end, at the cut plane's height.")
      .Field("aimMarker", &PlayerInput::aimMarker, "Ring drawn where the aim line ends.")
      .Field(
          "lineLength", &PlayerInput::lineLength,
          "Aim line length at full stick deflection; also the haptic-count ray length. [> 0] [wu]")
      .Field("swordPlace", &PlayerInput::swordPlace,
             "Hand socket where the shop mounts the sword model.")
      .Field("checkGround", &PlayerInput::checkGround, "Centre of the ground probe.")
      .Field("groundLayer", &PlayerInput::groundLayer,
             "Layers that count as ground; those outside sliceLayer also stop a level or falling "
             "dash.")
      .Field("sliceLayer", &PlayerInput::sliceLayer,
             "Layers the slicer and the haptic-count ray search.")
      .Field("checkRadius", &PlayerInput::checkRadius, "Radius of the ground probe. [> 0] [wu]")
      .Field("deathParticles", &PlayerInput::deathParticles, "Played when the level is lost.")
      .Field("hitPrefab", &PlayerInput::hitPrefab,
             "Template: hit burst made during cuts (at most every 5th frame).")
      .Field("spinZone", &PlayerInput::spinZone,
             "Wind-up effect in the scene; switched off at every release.")
      .Field("shapePrefab", &PlayerInput::shapePrefab,
             "Template with a ShapeBehavior: the cut effect.")
      .Field("fakePostProcessing", &PlayerInput::fakePostProcessing,
             "Full-screen overlay faded in while aiming (alpha only).")
      .Field("slashSound", &PlayerInput::slashSound, "Played at the strike, as the dash starts.")
      .Field("bladeTrail", &PlayerInput::bladeTrail,
             "Streak along each dash, from its strike to its end, tinted with the current "
             "sword's cut colour; its own time says how fast it drains after.")
      .Method("PauseCut", &PlayerInput::PauseCut)
      .Method("DelayedCut", &PlayerInput::DelayedCut)
      .Drives({params::kIsGrounded, params::kCut})
      .Register();

  // This component and its hero are separate objects: the line starts at the anchor, but the
  // Animator, Rigidbody and SliceController are those of the object in the character field. That
  // is why no clip method is registered here; the Cut clip's events arrive on the hero.
  // Checkpoints placed in advance come before those the lunges add, so with 2 placed and 3 lunges
  // the hero leaps 5 times, the placed ones first. Compared with PlayerInput, Drives adds the
  // "Attack" parameter for the leaps.
  engine::TypeBuilder<AlternateController>(
      "AlternateController",
      "Chain-of-cuts levels, instead of PlayerInput, on the aim anchor (start it at the hero). "
      "Each swipe moves the anchor to the release point and drops a checkpoint; the last lunge "
      "starts the chain: a 4 s wind-up, then a leap to 1 unit above each checkpoint in order with "
      "a slow-motion beat and an \"Attack\". From the first leap on, while the cut is live, the "
      "hero's SliceController cuts what its cut plane touches; a level not won 1 s after the "
      "chain is lost. The hero needs an Animator (\"isGrounded\", \"Cut\", \"Attack\"; the Cut "
      "clip's events reach PlayerAnimationEvents), a Rigidbody and a SliceController.")
      .Field("line", &AlternateController::line,
             "Aim line, 2 points, shown while the finger is down.")
      .Field("linePrefab", &AlternateController::linePrefab,
             "Template of the segment drawn between consecutive checkpoints.")
      .Field("cm_Virtual", &AlternateController::cm_Virtual,
             "The chain camera; switched on with the last lunge.")
      .Field("lineDepth", &AlternateController::lineDepth,
             "Camera distance of the aim line's far end. [> 0] [wu]")
      .Field("character", &AlternateController::character, "The hero that leaps along the chain.")
      .Field("checkpoints", &AlternateController::checkpoints,
             "Checkpoints placed in advance (travelled first); each lunge adds one.")
      .Field("checkGround", &AlternateController::checkGround, "Centre of the ground probe.")
      .Field("groundLayer", &AlternateController::groundLayer, "Layers that count as ground.")
      .Field("sliceLayer", &AlternateController::sliceLayer,
             "Layers searched for hit effects and cut by the chain.")
      .Field("checkRadius", &AlternateController::checkRadius,
             "Radius of the ground probe. [> 0] [wu]")
      .Field("hitPrefab", &AlternateController::hitPrefab,
             "Template: burst made on a \"Sliceable\" collider the live cut touches.")
      .Field("spinZone", &AlternateController::spinZone,
             "Wind-up effect in the scene, shown from the last lunge to the first leap.")
      .Field("shapePrefab", &AlternateController::shapePrefab, "Template of the checkpoint marker.")
      .Field("swordLungeCount", &AlternateController::swordLungeCount,
             "Lunges the level gives; 0 ignores all input. [>= 0]")
      .Field("swordPlace", &AlternateController::swordPlace,
             "Hand socket where the shop mounts the sword in hand.")
      .Drives({params::kIsGrounded, params::kCut, params::kAttack})
      .Register();
  // Stands on the hero because the clip plays on the hero's Animator, and passes the events on to
  // the controller on the anchor. Its method names match those of PlayerInput, so the same Cut
  // clip events suit both kinds of level. The field has the same name as the class it refers to;
  // the qualified pointer picks the member, not the type.
  engine::TypeBuilder<PlayerAnimationEvents>(
      "PlayerAnimationEvents",
      "On the chain hero (with its Animator): the Cut clip's PauseCut freezes the pose, its "
      "DelayedCut makes the chain's cut live.")
      .Field("AlternateController", &PlayerAnimationEvents::AlternateController,
             "The chain-of-cuts controller.")
      .Method("PauseCut", &PlayerAnimationEvents::PauseCut)
      .Method("DelayedCut", &PlayerAnimationEvents::DelayedCut)
      .Register();

  // startValue and maxValue are two settings of the same follow-offset x, so they share a unit,
  // and startValue has to be the smaller for the range between them to hold. The key "cm_Virtual"
  // is also registered for AlternateController, where it means the chain camera: a key identifies
  // a field only together with its type.
  engine::TypeBuilder<CameraZoom>(
      "CameraZoom",
      "While the aim line shows, eases the virtual camera back (follow-offset x, "
      "up to maxValue) and pans it until the hero and the whole line are on screen; back to "
      "startValue and the hero otherwise.")
      .Field("cm_Virtual", &CameraZoom::cm_Virtual,
             "The virtual camera that follows the hero; switched on at start.")
      .Field("startValue", &CameraZoom::startValue,
             "Follow-offset x while not aiming; the lower bound. [wu]")
      .Field("maxValue", &CameraZoom::maxValue,
             "Follow-offset x while aiming; the upper bound. [wu]")
      .Field("allow", &CameraZoom::allow, "Zooming is on (off unless set).")
      .Field("margin", &CameraZoom::margin, "Room kept around what the aim framing shows. [wu]")
      .Field("heroHeight", &CameraZoom::heroHeight, "The hero's height, framed with it. [wu]")
      .Register();

  engine::TypeBuilder<PostProcessingController>(
      "PostProcessingController", "Sets a post-processing volume's blend weight for bindings.")
      .Field("postProcessVolume", &PostProcessingController::postProcessVolume,
             "The volume whose weight is set.")
      .Method("EnablePostProcess", &PostProcessingController::EnablePostProcess)
      .Register();

  // A floating stick has no fixed place: it appears where the finger lands, so any part of the
  // play area this object leaves uncovered cannot start an aim.
  engine::TypeBuilder<JoystickScreen>(
      "JoystickScreen",
      "Touch area of the floating stick: a press places the stick, drags "
      "deflect it, the release zeroes it. Cover the whole play area.")
      .Field("cursor", &JoystickScreen::cursor, "Image hidden when the finger lifts.")
      .Field("stickView", &JoystickScreen::stickView,
             "The stick's pictures: shown only while a finger is down.")
      .Register();

  // "PlayParticles" must stay equal to the string that ShapeBehavior::Start hands to the delayed
  // call, so change both together. currentColor is overwritten in Start whenever a weapon is set,
  // so a colour entered by hand lasts only without one, and then the effect is not started. The
  // particle system and its renderer are not registered because Start finds them itself.
  engine::TypeBuilder<ShapeBehavior>(
      "ShapeBehavior",
      "Cut effect: the first particle effect on or below the object, tinted "
      "with _weapon's particleColor, played 0.1 s after its first frame.")
      .Field("currentColor", &ShapeBehavior::currentColor, "The tint in use (taken from _weapon).")
      .Field("_weapon", &ShapeBehavior::_weapon,
             "Weapon whose particleColor tints the effect; none: no tint, no play.")
      .Method("PlayParticles", &ShapeBehavior::PlayParticles)
      .Register();
}

}  // namespace game
