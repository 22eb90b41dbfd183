/*
 * Turns a value and its bounds into the fill element's right anchor; each setter stores its field,
 * then runs Refresh to clamp and move the fill.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace engine::ui {

float Slider::NormalizedValue() const {
  float range = maxValue - minValue;
  if (!(range > 0.0f)) return 0.0f;
  return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
  value = v;
  Refresh();
}

void Slider::SetMinValue(float v) {
  minValue = v;
  Refresh();
}

void Slider::SetMaxValue(float v) {
  maxValue = v;
  Refresh();
}

void Slider::Refresh() {
  // std::clamp needs ordered bounds, so a maximum below the minimum counts as the minimum.
  float hi = std::max(minValue, maxValue);
  value = std::clamp(value, minValue, hi);
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = NormalizedValue();
  }
}

}  // namespace engine::ui
