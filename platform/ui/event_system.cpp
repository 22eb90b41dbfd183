/*
 * Turns the frame's pointer state into down, drag, up and click calls on interface components. On
 * a press, Process raycasts once and remembers the nearest down, drag and click handler objects at
 * or above the hit; later drags and the release go to those objects wherever the pointer is. The
 * press state lives in pressed_ and the three references from the press until the release or a
 * lost release, so Process has to run every frame to see both edges.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <array>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/drag_handler.h"
#include "platform/ui/internal/traverse.h"
#include "platform/ui/pointer_click_handler.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/pointer_up_handler.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {
namespace {

bool Handles(const Component& c) { return !c.IsDestroying() && c.IsActiveAndEnabled(); }

// Calls `method` on every live, enabled handler of type H on `target`. Handlers are listed
// first, so one that switches objects or components off cannot upset the walk.
template <class H, class M>
void Send(const Ref<Object>& target, M method, PointerEventData& data) {
  // The target may have been destroyed or deactivated since the press, in which case nothing is
  // sent.
  Object* o = target.Get();
  if (!o || !o->ActiveInHierarchy()) return;
  // Room for eight handlers per object; further ones are not called.
  std::array<std::pair<Ref<Component>, H*>, 8> found;
  size_t n = 0;
  for (const auto& c : o->Components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && Handles(*c) && n < found.size())
      found[n++] = {Ref<Component>(c.get()), h};
  // Checked again before each call, because an earlier handler may have destroyed or disabled this
  // one.
  for (size_t i = 0; i < n; ++i)
    if (Component* c = found[i].first.Get(); c && Handles(*c)) (found[i].second->*method)(data);
}

}  // namespace

// Climbs from the object to the root and returns the nearest one with a live, enabled handler, so
// a press on a label reaches the button above it.
template <class H>
Object* FindHandlerTarget(Object* object) {
  for (Object* o = object; o;
       o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetObject() : nullptr)
    for (const auto& c : o->Components())
      if (dynamic_cast<H*>(c.get()) && Handles(*c)) return o;
  return nullptr;
}
// The template body is visible only here, so a handler type used from another source file needs
// its own line in this list.
template Object* FindHandlerTarget<IPointerDownHandler>(Object*);
template Object* FindHandlerTarget<IDragHandler>(Object*);
template Object* FindHandlerTarget<IPointerUpHandler>(Object*);
template Object* FindHandlerTarget<IPointerClickHandler>(Object*);

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) const {
  std::vector<RaycastResult> out;
  if (World* world = FindRunning<World>()) RaycastAll(*world, screenPoint, out);
  return out;
}

void EventSystem::RaycastAll(const World& world, glm::vec2 screenPoint,
                             std::vector<RaycastResult>& out) const {
  out.clear();
  int depth = 0;
  detail::Traverse(world, [&](Graphic& g, const GroupState& state, Canvas& canvas) {
    // Counted before the filters, so depth is the place in the whole draw order and skipped
    // graphics leave gaps.
    int d = depth++;
    if (!g.raycastTarget || !state.blocksRaycasts) return;
    RectTransform* rt = g.Rect();
    if (!rt || !rt->GetWorldRect().Contains(screenPoint)) return;
    out.push_back({&g, &g.GetObject(), &canvas, canvas.sortOrder, d, screenPoint});
  });
  // The walk runs in draw order; the topmost element is the one drawn last.
  std::reverse(out.begin(), out.end());
}

void EventSystem::Process(World& world, const Input& input) {
  glm::vec2 pos = input.PointerPosition();
  bool down = input.GetButtonDown(0), up = input.GetButtonUp(0), held = input.GetButton(0);

  // True when a second press arrives before a release was seen, or when the button is neither held
  // nor released this frame.
  if (pressed_ && (down || (!held && !up))) {
    // The previous press lost its release (focus loss, a new touch): end it without a click.
    data_.position = pos;
    Send<IPointerUpHandler>(press_, &IPointerUpHandler::OnPointerUp, data_);
    pressed_ = false;
    press_ = drag_ = click_ = nullptr;
  }

  if (down) {
    RaycastAll(world, pos, hits_);
    Object* hit = hits_.empty() ? nullptr : hits_.front().object;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = pos;
    press_ = FindHandlerTarget<IPointerDownHandler>(hit);
    drag_ = FindHandlerTarget<IDragHandler>(hit);
    click_ = FindHandlerTarget<IPointerClickHandler>(hit);
    // With no down handler the click target stands in, so handlers can still see what was pressed.
    data_.pointerPress = press_ ? press_ : click_;
    pressed_ = true;
    lastPosition_ = pos;
    Send<IPointerDownHandler>(press_, &IPointerDownHandler::OnPointerDown, data_);
  } else if (pressed_ && (held || up) && pos != lastPosition_) {
    // Movement since the last press or drag event: from (10, 10) to (14, 10) gives (4, 0). There
    // is no minimum distance.
    data_.delta = pos - lastPosition_;
    data_.position = pos;
    lastPosition_ = pos;
    Send<IDragHandler>(drag_, &IDragHandler::OnDrag, data_);
  }

  // Comes after the press and drag steps, so a press and release in one frame still make a full
  // click, and a final move is sent before the up.
  if (up && pressed_) {
    data_.position = pos;
    Send<IPointerUpHandler>(press_, &IPointerUpHandler::OnPointerUp, data_);
    if (Object* pressedClick = click_.Get()) {
      // A fresh raycast, compared by handler object: releasing over another child of the same
      // button still clicks, releasing elsewhere does not.
      RaycastAll(world, pos, hits_);
      Object* hit = hits_.empty() ? nullptr : hits_.front().object;
      if (FindHandlerTarget<IPointerClickHandler>(hit) == pressedClick)
        Send<IPointerClickHandler>(click_, &IPointerClickHandler::OnPointerClick, data_);
    }
    pressed_ = false;
    press_ = drag_ = click_ = nullptr;
    data_.pointerPress = nullptr;
  }
}

void DispatchPointerEvents() {
  World* world = FindRunning<World>();
  Input* input = FindRunning<Input>();
  if (!world || !input) return;
  Running().Get<EventSystem>().Process(*world, *input);
}

}  // namespace engine::ui
