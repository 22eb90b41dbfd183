#pragma once
// Pointer events for interface elements.
//
// RaycastAll lists every graphic under a screen point that can catch input (raycastTarget on,
// active and enabled, not below a canvas group that stops rays), topmost first: higher canvas
// sortOrder first, then later in hierarchy draw order first.
//
// Dispatch, once a frame right after input is latched (ui::DispatchPointerEvents):
// - button down: the topmost hit decides; its object or the nearest parent with a down handler
//   takes the press (a hit without one swallows it, as an opaque panel should). The drag and
//   click targets are found the same way from that hit.
// - every frame after the down frame in which the pointer moved while held, and on the release
//   frame if it moved: OnDrag to the drag target.
// - button up: OnPointerUp to whatever took the down, then OnPointerClick if the topmost hit
//   under the release leads to the same click target as the press did.
// Handlers of disabled components or inactive objects are skipped.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer_event_data.h"

namespace engine {
class World;
class Object;
class Input;
}  // namespace engine

namespace engine::ui {

class Graphic;
class Canvas;

/// One hit of a ray cast. Transient: do not keep it past the frame.
struct RaycastResult {
  Graphic* graphic = nullptr;
  Object* object = nullptr;
  Canvas* canvas = nullptr;
  int sortOrder = 0;
  int depth = 0;  // draw index over every canvas; higher is drawn later
  glm::vec2 screenPosition{0.0f};
};

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  /// Every element under `screenPoint` in the running context's world, topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
  void RaycastAll(const World& world, glm::vec2 screenPoint, std::vector<RaycastResult>& out) const;

  /// One frame of pointer dispatch from the latched input (see the header comment).
  void Process(World& world, const Input& input);

  /// The object holding the current press, null between presses.
  Object* PressTarget() const { return press_.Get(); }
  bool IsPressed() const { return pressed_; }

 private:
  PointerEventData data_;
  Ref<Object> press_, drag_, click_;
  bool pressed_ = false;
  glm::vec2 lastPosition_{0.0f};
  std::vector<RaycastResult> hits_;  // scratch, kept to avoid per-frame allocation
};

/// Object itself or its nearest parent with an enabled component of handler type H.
template <class H>
Object* FindHandlerTarget(Object* object);

/// The running context's EventSystem processes its World and Input; frame step 1.
void DispatchPointerEvents();

}  // namespace engine::ui
