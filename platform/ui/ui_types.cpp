/*
 * Describes the interface components to the reflection system: each TypeBuilder chain gives a type
 * its name, a description and pointers to the exposed members, and ends in Register. Image and
 * Text name Graphic as their base, so they don't repeat its color and raycastTarget. Ranges and
 * units in the descriptions are text only; a limit such as the slider's is applied by the
 * component's own code.
 */
#include "platform/ui/ui_types.h"

#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"
#include "platform/ui/button_codec.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine {

void RegisterUiTypes() {
  using namespace ui;
  // Only the layout inputs are exposed. The synced fields stay out because they are run-time state
  // that Resolve rebuilds.
  TypeBuilder<RectTransform>("RectTransform",
                             "Layout of an interface element against its parent rect (or the "
                             "screen); the object's position is its pivot in screen pixels.")
      .Field("anchorMin", &RectTransform::anchorMin,
             "Lower-left anchor, fraction of the parent. [0..1]")
      .Field("anchorMax", &RectTransform::anchorMax,
             "Upper-right anchor, fraction of the parent. [0..1]")
      .Field("pivot", &RectTransform::pivot, "Point that is placed and scaled about. [0..1]")
      .Field("anchoredPosition", &RectTransform::anchoredPosition,
             "Pivot offset from the anchors' reference point. [Units: px]")
      .Field("sizeDelta", &RectTransform::sizeDelta, "Size added to the anchors' span. [Units: px]")
      .Register();
  // There is no size to set: RectTransform::Resolve gives any object with a Canvas the whole
  // screen as its rect.
  TypeBuilder<Canvas>("Canvas", "Screen overlay root; maps 1:1 to screen pixels.")
      .Field("sortOrder", &Canvas::sortOrder, "Higher draws on top and is hit first.")
      .Register();
  TypeBuilder<CanvasGroup>("CanvasGroup", "Opacity and input switches for an element and below.")
      .Field("alpha", &CanvasGroup::alpha, "Opacity multiplied into everything below. [0..1]")
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts,
             "False: nothing below catches touches; they pass through.")
      .Field("interactable", &CanvasGroup::interactable, "False: buttons below do not click.")
      .Register();
  // Registered ahead of Image and Text, which refer to it through Base.
  TypeBuilder<Graphic>("Graphic", "Base of drawable interface elements.")
      .Field("color", &Graphic::color, "Tint, alpha included.")
      .Field("raycastTarget", &Graphic::raycastTarget,
             "Catches touches (and blocks what is below).")
      .Register();
  // fillAmount applies to type 1: 0.25 shows the left quarter.
  TypeBuilder<Image>("Image", "A sprite or a plain colour filling its rect.")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite, "Content id of a PNG; empty for a plain colour.")
      .Field("type", &Image::type, "0 Simple, 1 Filled (horizontal, from the left).")
      .Field("fillAmount", &Image::fillAmount, "Filled: fraction shown. [0..1]")
      .Field("preserveAspect", &Image::preserveAspect,
             "Fit the sprite with its own aspect, centred.")
      .Register();
  // Alignment numbers are row * 3 + column, rows running upper, middle, lower and columns left,
  // center, right: MiddleRight is 1 * 3 + 2 = 5. The list is plain text, so a change to the order
  // of TextAnchor must be repeated here.
  TypeBuilder<Text>("Text", "A text label in a TrueType font.")
      .Base<Graphic>()
      .Field("text", &Text::text, "UTF-8; Latin-1 characters draw, others show as '?'.")
      .Field("font", &Text::font, "Content id of a TTF file.")
      .Field("fontSize", &Text::fontSize, "Em size. [Units: px] [1..512]")
      .Field("alignment", &Text::alignment,
             "0 UpperLeft, 1 UpperCenter, 2 UpperRight, 3 MiddleLeft, 4 MiddleCenter, "
             "5 MiddleRight, 6 LowerLeft, 7 LowerCenter, 8 LowerRight.")
      .Field("wrap", &Text::wrap, "Break lines at spaces to fit the width.")
      .Field("shadowColor", &Text::shadowColor,
             "A copy drawn first in this colour, offset down-right; alpha 0: none.")
      .Field("shadowDistance", &Text::shadowDistance,
             "Offset of the shadow copy, scaled with the label. [Units: px]")
      .Register();
  // These are the raw fields, so writing one bypasses the setters; the clamp and the fill anchor
  // catch up at the next Refresh, which Start also runs.
  TypeBuilder<Slider>("Slider", "A value bar; the fill element's right anchor follows the value.")
      .Field("minValue", &Slider::minValue, "Value at the empty end.")
      .Field("maxValue", &Slider::maxValue, "Value at the full end. [>= minValue]")
      .Field("value", &Slider::value, "Kept within minValue..maxValue.")
      .Field("fillRect", &Slider::fillRect, "The fill element.")
      .Register();
  // Press is registered as a method beside the fields because click calls find their targets by
  // name; renaming the string breaks calls that use it.
  TypeBuilder<Button>("Button", "Clickable element; calls registered methods by name.")
      .Field("interactable", &Button::interactable, "False: clicks do nothing.")
      .Field("onClick", &Button::onClick, "Calls made on click, in order.")
      .Field("disabledTint", &Button::disabledTint, "Colour multiplier while not clickable.")
      .Field("clickSound", &Button::clickSound, "Played at each click (interface bus).")
      .Method("Press", &Button::Press)
      .Register();
  // handleRange is relative to the background: with one 200 px wide, the half size is 100 and a
  // range of 0.5 allows 50 px of travel.
  TypeBuilder<Joystick>("Joystick", "Floating on-screen stick: background, handle, input vector.")
      .Field("background", &Joystick::background, "Gives the centre and the reach.")
      .Field("handle", &Joystick::handle, "Follows the finger.")
      .Field("handleRange", &Joystick::handleRange,
             "Handle travel in background half sizes. [>= 0]")
      .Field("deadZone", &Joystick::deadZone, "Shorter vectors read as zero. [0..1]")
      .Register();
}

}  // namespace engine
