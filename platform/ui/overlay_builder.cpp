/*
 * Both functions share one canvas walk: BuildOverlay turns each visited graphic into quads, while
 * ForEachGraphic hands it to the caller.
 */
#include "platform/ui/overlay_builder.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/internal/traverse.h"

namespace engine::ui {

void BuildOverlay(World& world, OverlayList& out) {
  detail::Traverse(world, [&out](Graphic& g, const GroupState& state, Canvas&) {
    if (!(state.alpha > 0.0f)) return;
    glm::vec4 tint(1.0f, 1.0f, 1.0f, state.alpha);
    // Only a Button on the graphic's own object dims it, not one on a parent.
    if (const Button* b = g.GetObject().GetComponent<Button>())
      if (!(b->interactable && state.interactable)) tint *= b->disabledTint;
    g.BuildQuads(out, tint);
  });
}

void ForEachGraphic(const World& world,
                    const std::function<void(Graphic&, const GroupState&, Canvas&)>& visit) {
  detail::Traverse(world, visit);
}

}  // namespace engine::ui
