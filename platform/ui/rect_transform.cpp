/*
 * Turns anchors, pivot and offsets into a pivot point, size and scale in screen pixels, resolving
 * parents first until one has a Canvas or no RectTransform. The public getters and setters all go
 * through Resolve, so even a read can write anchoredPosition and the Transform. The synced fields
 * hold what the previous resolve left behind, which is how the next one tells which side was
 * moved.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"

namespace engine::ui {
namespace {

// Transform moves smaller than this are float noise from the hierarchy, not a real move.
constexpr float kMoveEpsilon = 1e-3f;

bool Near(glm::vec2 a, glm::vec2 b, float eps) {
  return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

// An axis scaled to almost nothing gives 0, so an offset along it converts to no movement instead
// of infinity.
glm::vec2 SafeInverse(glm::vec2 s) {
  auto inv = [](float v) { return std::abs(v) < 1e-6f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y)};
}

}  // namespace

Rect RectTransform::Layout::ScreenRect() const {
  // A negative scale swaps the corners, hence the min and max below: size 100, pivot 0 and scale
  // -1 at x = 200 give a = 200 and b = 100, so the rect spans 100..200.
  glm::vec2 a = pivotPoint - pivot * size * scale;
  glm::vec2 b = pivotPoint + (glm::vec2(1.0f) - pivot) * size * scale;
  return {glm::min(a, b), glm::max(a, b)};
}

RectTransform::Layout RectTransform::ParentLayoutOf(const Object* parent) {
  if (parent && !parent->GetComponent<Canvas>())
    if (RectTransform* rt = parent->GetComponent<RectTransform>()) return rt->Resolve();
  Layout screen;
  screen.size =
      glm::vec2(static_cast<float>(screen::Width()), static_cast<float>(screen::Height()));
  screen.pivot = glm::vec2(0.5f);
  screen.pivotPoint = screen.size * 0.5f;
  return screen;
}

RectTransform::Layout RectTransform::Resolve() {
  Object& object = GetObject();
  if (object.GetComponent<Canvas>()) return ParentLayoutOf(nullptr);  // a canvas is the screen

  Transform& t = GetTransform();
  Layout parent = ParentLayoutOf(t.Parent() ? &t.Parent()->GetObject() : nullptr);
  glm::vec2 parentMin = -parent.pivot * parent.size;  // parent rect relative to its pivot
  glm::vec2 anchorLo = parentMin + anchorMin * parent.size;
  glm::vec2 anchorHi = parentMin + anchorMax * parent.size;
  // In a parent 800 wide with pivot 0.5, anchors 0.25 and 0.75 lie at -200 and 200; pivot 0 takes
  // -200 as reference, and the width is 400 plus sizeDelta.
  glm::vec2 reference = glm::mix(anchorLo, anchorHi, pivot);

  Layout l;
  l.size = anchorHi - anchorLo + sizeDelta;
  l.pivot = pivot;
  l.scale = parent.scale * glm::vec2(t.LocalScale());
  l.parentScale = parent.scale;
  l.pivotPoint = parent.pivotPoint + (reference + anchoredPosition) * parent.scale;

  glm::vec3 current = t.Position();
  if (synced_ && anchoredPosition == syncedAnchored_ &&
      !Near(glm::vec2(current), glm::vec2(syncedPosition_), 0.0f)) {
    // Moved through the Transform since the last resolve: that position is the new pivot.
    glm::vec2 offset = glm::vec2(current) - l.pivotPoint;
    if (!Near(offset, glm::vec2(0.0f), kMoveEpsilon)) {
      // anchoredPosition is in the parent's unscaled units: a 30 px move under parent scale 2 adds
      // 15.
      anchoredPosition += offset * SafeInverse(parent.scale);
      l.pivotPoint = parent.pivotPoint + (reference + anchoredPosition) * parent.scale;
    }
  }
  glm::vec3 wanted(l.pivotPoint, 0.0f);
  if (!synced_ || !Near(glm::vec2(current), glm::vec2(wanted), 1e-4f) ||
      std::abs(current.z) > 1e-4f) {
    t.SetPosition(wanted);
    // Read back because the next resolve compares exactly: rounding inside the hierarchy would
    // otherwise look like a move.
    current = t.Position();
  }
  synced_ = true;
  syncedPosition_ = current;
  syncedAnchored_ = anchoredPosition;
  return l;
}

Rect RectTransform::GetWorldRect() { return Resolve().ScreenRect(); }

Rect RectTransform::GetPixelAdjustedRect() {
  Rect r = GetWorldRect();
  return {glm::round(r.min), glm::round(r.max)};
}

glm::vec2 RectTransform::LocalSize() { return Resolve().size; }

glm::vec2 RectTransform::LossyScale2D() { return Resolve().scale; }

glm::vec2 RectTransform::ScreenPosition() { return Resolve().pivotPoint; }

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
  Layout l = Resolve();
  anchoredPosition += (screenPoint - l.pivotPoint) * SafeInverse(l.parentScale);
  Resolve();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition = position;
  Resolve();
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
  sizeDelta = size;
  Resolve();
}

}  // namespace engine::ui
