#pragma once
// Layout of an interface element: the usual anchor model, resolved against the parent's rect
// (or the whole screen for an element directly under a canvas, or the canvas itself).
//
// All canvases are screen-space overlays that map 1:1 to screen pixels, so every rect here is in
// screen pixels, origin bottom-left, y up.
//
// The object's Transform mirrors the layout: its world position is the rect's pivot point in
// screen pixels (z = 0). Either side may be written: setting anchoredPosition (or the helpers
// below) moves the Transform at the next resolve, and moving the Transform (a position tween,
// Transform::SetPosition) moves anchoredPosition. When both changed since the last resolve,
// anchoredPosition wins. On an element's first resolve anchoredPosition places it.
//
// Every element also lays itself out at its Start and in every LateUpdate, drawn or not, so an
// empty element used as a marker sits where its anchors put it.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class RectTransform : public Component {
 public:
  // Designer fields.
  /// Lower-left anchor as a fraction of the parent rect. [0..1 each]
  glm::vec2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor as a fraction of the parent rect. [0..1 each, >= anchorMin]
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// Point of the rect that anchoredPosition places and that scale pivots on. [0..1 each]
  glm::vec2 pivot{0.5f, 0.5f};
  /// Pivot offset from the anchor reference point. [Units: px]
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  /// Size added to the distance between the anchors. [Units: px]
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// The rect on screen, local scale of this element and its parents included.
  Rect GetWorldRect();
  /// GetWorldRect with its corners rounded to whole pixels.
  Rect GetPixelAdjustedRect();
  /// Size before scale (what anchors and sizeDelta give). [Units: px]
  glm::vec2 LocalSize();
  /// Scale of this element times its parents' up to the canvas (x, y).
  glm::vec2 LossyScale2D();

  /// The pivot point in screen pixels (equal to the Transform's world position x, y).
  glm::vec2 ScreenPosition();
  /// Moves the element so that its pivot lands on `screenPoint`.
  void SetScreenPosition(glm::vec2 screenPoint);
  void SetAnchoredPosition(glm::vec2 position);
  void SetSizeDelta(glm::vec2 size);

  /// Brings the Transform and anchoredPosition into agreement now (see the header comment).
  void Sync() { Resolve(); }

  void Start() override { Resolve(); }
  void LateUpdate() override { Resolve(); }

 private:
  struct Layout {
    glm::vec2 pivotPoint{0.0f};  // screen pixels
    glm::vec2 scale{1.0f};       // cumulative, this element included
    glm::vec2 size{0.0f};        // unscaled
    glm::vec2 pivot{0.5f};
    glm::vec2 parentScale{1.0f};
    Rect ScreenRect() const;
  };
  /// The layout of `object`'s rect as children see it: its own rect, or the screen.
  static Layout ParentLayoutOf(const Object* parent);
  Layout Resolve();

  bool synced_ = false;
  glm::vec3 syncedPosition_{0.0f};
  glm::vec2 syncedAnchored_{0.0f};
};

}  // namespace engine::ui
