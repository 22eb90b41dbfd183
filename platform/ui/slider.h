#pragma once
// A value bar: the fill element's right anchor follows the value between minValue and
// maxValue, over a background drawn by whatever Image sits on the slider (or below it).
// Not interactive: the player cannot drag it.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine::ui {

class RectTransform;

class Slider : public Component {
 public:
  // Designer fields.
  float minValue = 0.0f;
  /// [>= minValue]
  float maxValue = 1.0f;
  /// Kept within minValue..maxValue.
  float value = 0.0f;
  /// The fill element; its anchorMin.x is set to 0 and anchorMax.x to the fraction.
  Ref<RectTransform> fillRect;

  void SetValue(float v);
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float Value() const { return value; }
  /// 0..1 between the bounds; 0 when the bounds coincide.
  float NormalizedValue() const;

  void Start() override { Refresh(); }
  /// Clamps `value` (designers and code may write the fields directly) and moves the fill.
  void Refresh();
};

}  // namespace engine::ui
