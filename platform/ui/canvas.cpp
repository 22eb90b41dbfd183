#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace engine::ui {
namespace {
// Enabled canvases in the order they were switched on; kept here so that building the overlay
// does not search the whole world every frame.
// Kept in the running engine context: each game has its own.
struct RegistryState {
  std::vector<Canvas*> value;
};
std::vector<Canvas*>& Registry() { return Running().State<RegistryState>().value; }
void Unregister(Canvas* c) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}  // namespace

void Canvas::OnEnable() {
  Unregister(this);
  Registry().push_back(this);
}
void Canvas::OnDisable() { Unregister(this); }
Canvas::~Canvas() { Unregister(this); }

void Canvas::RootCanvases(const World& world, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Registry()) {
    if (&c->GetWorld() != &world || !c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    // A canvas inside another one draws as part of it.
    const Transform* parent = c->GetTransform().Parent();
    if (parent && parent->GetObject().GetComponentInParent<Canvas>()) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

}  // namespace engine::ui
