#pragma once
// Private to the interface library: the one walk over canvases and elements that both drawing
// and ray casts use, so that hit order is exactly the reverse of draw order.

#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

namespace engine::ui::detail {

template <class Visit>
void VisitObject(Object& o, GroupState state, Canvas& canvas, Visit& visit) {
  if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
  const auto& components = o.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->IsDestroying() || !c->Enabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) state = state.Under(*g);
    // Sliders first, so their fill elements below are laid out for this frame's value.
    else if (auto* s = dynamic_cast<Slider*>(c))
      s->Refresh();
  }
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->IsDestroying() || !c->Enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) visit(*g, state, canvas);
  }
  const auto& children = o.GetTransform().Children();
  for (size_t i = 0; i < children.size(); ++i)
    VisitObject(children[i]->GetObject(), state, canvas, visit);
}

/// Every enabled graphic under every active root canvas of `world`, in draw order.
template <class Visit>
void Traverse(const World& world, Visit&& visit) {
  // Scratch list reused by the outermost walk; a walk started from inside a visit gets its own.
  static std::vector<Canvas*> scratch;
  static int depth = 0;
  std::vector<Canvas*> nested;
  std::vector<Canvas*>& canvases = depth == 0 ? scratch : nested;
  ++depth;
  Canvas::RootCanvases(world, canvases);
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i];
    GroupState above;
    if (const Transform* parent = canvas->GetTransform().Parent())
      above = EffectiveGroupState(parent->GetObject());
    VisitObject(canvas->GetObject(), above, *canvas, visit);
  }
  --depth;
}

}  // namespace engine::ui::detail
