/*
 * Describes the interface components to the engine's type registry: each chain names a component,
 * binds text names to its fields and methods by member pointer, and ends in Register. The names
 * are the link to the rest of the program, so whatever refers to a component, field or method by
 * text must use the spelling given here. The animator's events work that way: they look a method
 * up by its registered name on the components of their own object, and a renamed entry is no
 * longer found. No component is created here.
 */
#include "game/game_types.h"
#include "game/player/alternate_controller.h"
#include "game/ui/delayed_destroy.h"
#include "game/ui/fit_to_text.h"
#include "game/ui/hud.h"
#include "game/ui/look_at_camera.h"
#include "game/ui/master_panel.h"
#include "game/ui/mute_toggle.h"
#include "game/ui/panel_animator.h"
#include "game/ui/pause_menu.h"
#include "game/ui/trigger_ui.h"
#include "game/ui/tutorial_finger.h"
#include "game/ui/way_point.h"
#include "platform/core/reflection.h"

namespace game {

// No chain uses the result of another. Unlike RegisterAnimTypes, this does not look for an earlier
// registration of a type before it builds one, so call it once.
void RegisterUiTypes() {
  // The second key keeps its member's capital letter, unlike label; a look-up by name has to match
  // it exactly.
  engine::TypeBuilder<HUD>("HUD", "Chain-of-cuts levels: shows the lunges left in its label.")
      .Field("label", &HUD::label, "The label that shows the count.")
      .Field("AlternateController", &HUD::AlternateController, "The chain-of-cuts controller.")
      .Register();
  engine::TypeBuilder<FitToText>(
      "FitToText",
      "Widens its rect so its label's text fits on one line: the rect grows away from its "
      "pivot, taking the label (stretched inside it) and its siblings' anchors with it, and "
      "unless it hugs never becomes narrower than it was at start.")
      .Field("label", &FitToText::label, "The label whose text must fit (stretched in the rect).")
      .Field("margin", &FitToText::margin,
             "Free space kept beside the text inside the label. [>= 0] [px]")
      .Field("hug", &FitToText::hug,
             "Narrows too: the rect is always the text's width, so a centred icon and figure "
             "stay one group.")
      .Register();
  engine::TypeBuilder<MuteToggle>(
      "MuteToggle",
      "A start-panel switch for the music or the effects; its button calls Toggle. The choice "
      "is saved.")
      .Field("channel", &MuteToggle::channel, "\"music\" or \"effects\".")
      .Field("label", &MuteToggle::label, "Caption before \" on\" / \" off\".")
      .Field("caption", &MuteToggle::caption, "The text that shows the state.")
      .Method("Toggle", &MuteToggle::Toggle)
      .Register();
  // The kind of animation is chosen by a plain number, so the order 0, 1, 2 is part of the saved
  // data's meaning. Animation is registered as well, so the panel can be started by name and not
  // just by being switched on.
  engine::TypeBuilder<PanelAnimator>(
      "PanelAnimator",
      "Brings a panel on or off screen: fade in while sliding to place (0 Appearing), slide in "
      "(1 Sliding), or fade out and switch off (2 Fading). Game time throughout.")
      .Field("onEnable", &PanelAnimator::onEnable, "Play every time the panel is switched on.")
      .Field("delayed", &PanelAnimator::delayed, "With onEnable: wait `delay` first.")
      .Field("delay", &PanelAnimator::delay, "Wait before a delayed start. [>= 0] [s, game time]")
      .Field("animationType", &PanelAnimator::animationType, "0 Appearing, 1 Sliding, 2 Fading.")
      .Field("distance", &PanelAnimator::distance,
             "Slide start offset from the resting place; negative: from the left or below. [px]")
      .Field("duration", &PanelAnimator::duration,
             "Length of the slide and the fade. [>= 0] [s, game time]")
      .Field("X", &PanelAnimator::X, "Slide along world x.")
      .Field("Y", &PanelAnimator::Y, "Slide along world y (with X: diagonally).")
      .Method("Animation", &PanelAnimator::Animation)
      .Register();
  // All four steps are reached by name: change one of these strings only together with the buttons
  // or events that use it.
  engine::TypeBuilder<PauseMenu>(
      "PauseMenu",
      "The in-level pause: Pause stops the world and saves; the panel's buttons call Resume, "
      "Restart (the level at once) and Menu (the level's start screen).")
      .Field("pauseButton", &PauseMenu::pauseButton, "The corner button, shown during play.")
      .Field("panel", &PauseMenu::panel, "The pause panel.")
      .Method("Pause", &PauseMenu::Pause)
      .Method("Resume", &PauseMenu::Resume)
      .Method("Restart", &PauseMenu::Restart)
      .Method("Menu", &PauseMenu::Menu)
      .Register();
  engine::TypeBuilder<TriggerUI>(
      "TriggerUI", "On a trigger volume: plays a panel's animation each time the hero enters.")
      .Field("_panelAnimator", &TriggerUI::_panelAnimator, "The panel to animate.")
      .Register();
  engine::TypeBuilder<MasterPanel>(
      "MasterPanel",
      "Menu buttons call EnablePanel with a panel: open it (closing the shop) or close it.")
      .Field("shop", &MasterPanel::shop, "The shop panel, closed whenever another panel opens.")
      .Method("EnablePanel", &MasterPanel::EnablePanel)
      .Register();
  // An empty target is filled with the carrier in Start, while an empty img or meter just skips
  // placing the marker or writing the label. With colliders the offset still shifts the marker
  // sideways but not its height: a body top at y 600 and an extent reaching 40 px below the
  // marker's centre put the centre at 600 + 12 + 40 = 652. The figure is the hero's distance to
  // the carrier, even when target is another object, cut to a whole number: 12.9 shows as 12m.
  engine::TypeBuilder<WayPoint>(
      "WayPoint",
      "Places a marker on the \"EnemyCanvas\" overlay over its target (over a body with "
      "colliders, its label clear above their top), pinned to the screen edges when off view "
      "and stacked there in columns, with the hero's distance (\"12m\").")
      .Field("img", &WayPoint::img, "Marker image (set by the owner that creates the marker).")
      .Field("target", &WayPoint::target, "Followed object; empty: this object.")
      .Field("meter", &WayPoint::meter, "Distance label (set by the owner).")
      .Field("offset", &WayPoint::offset,
             "Added to the target's position; a target with colliders is marked above their top "
             "instead. [wu]")
      .Register();
  // slideBetweenTwo decides which of the other fields count: true needs firstTransform and
  // secondTransform, false needs singleTransform with the two offsets. The loop itself is private
  // and has no entry, so it cannot be started by name.
  engine::TypeBuilder<TutorialFinger>(
      "TutorialFinger",
      "The tutorial hand: loops between two world markers (2 s a move) or swings around an "
      "interface marker (1.5 s swings, one a second); a line's first point follows it.")
      .Field("firstPos", &TutorialFinger::firstPos,
             "First offset from singleTransform's local position. [px or wu]")
      .Field("secondPos", &TutorialFinger::secondPos,
             "Second offset from singleTransform's local position. [px or wu]")
      .Field("slideBetweenTwo", &TutorialFinger::slideBetweenTwo,
             "True: world loop between the two markers; false: interface loop.")
      .Field("singleTransform", &TutorialFinger::singleTransform, "Marker of the interface loop.")
      .Field("firstTransform", &TutorialFinger::firstTransform, "First marker of the world loop.")
      .Field("secondTransform", &TutorialFinger::secondTransform,
             "Second marker of the world loop.")
      .Field("line", &TutorialFinger::line, "The stroke; its point 0 follows the hand.")
      .Register();
  // Registered without fields or methods, so there is nothing to set on it by name.
  engine::TypeBuilder<LookAtCamera>(
      "LookAtCamera", "Turns the object toward the main camera at every physics step.")
      .Register();
  engine::TypeBuilder<DelayedDestroy>(
      "DelayedDestroy", "Destroys the object `timer` seconds of game time after its first frame.")
      .Field("timer", &DelayedDestroy::timer,
             "Lifetime after the first frame. [>= 0] [s, game time]")
      .Method("Destroyer", &DelayedDestroy::Destroyer)
      .Register();
}

}  // namespace game
