#pragma once
// The base of drawable interface elements (colour, ray-cast target); the Image is in image.h.
// A Graphic needs a RectTransform on its object; one is added on Awake when missing.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/overlay.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  /// Tint multiplied into the texture; alpha included. [0..1 each]
  glm::vec4 color{1.0f};
  /// Catches pointer rays (and so blocks what lies below it).
  bool raycastTarget = true;

  void Awake() override;

  /// The element's layout; null only for a graphic whose object has no RectTransform.
  RectTransform* Rect();
  /// On-screen rect rounded to whole pixels (empty without a RectTransform).
  ui::Rect GetPixelAdjustedRect();
  /// Appends this graphic's quads; `tint` multiplies colour (canvas-group alpha, disabled tint).
  virtual void BuildQuads(OverlayList& out, glm::vec4 tint) = 0;

 private:
  Ref<RectTransform> rect_;
};

}  // namespace engine::ui
